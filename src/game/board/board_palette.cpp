/*
 * Answers the board's colours and derives hint shades that stand out from the empty cells. Lookups
 * prefer the contents configuration and the theme manager, and use the palette's own static values
 * when those are not running or have nothing to offer. One shared flag, raised by either setter
 * and cleared by ResetDefaults, makes every lookup ignore both singletons.
 */
#include "game/board/board_palette.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "framework/core/options.h"

#include "framework/ui/theme_manager.h"
#include "game/progress/contents_configure.h"

namespace Combyx {
namespace {

glm::vec4 Hex(uint32_t rgb) {
    // 0xB03F30 gives red 176/255, green 63/255 and blue 48/255, with full alpha.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// The start-up scene's twelve colours (combyx-colorcheck keeps them apart for normal and colour-blind
// vision and readable on both boards); the same list for boards made without that scene.
std::vector<glm::vec4> Defaults() {
    return {Hex(0xB03F30), Hex(0xB17D18), Hex(0xC5B83F), Hex(0x8FA770), Hex(0xA8E8AF), Hex(0x31949F),
            Hex(0x9EAEFF), Hex(0x9576E1), Hex(0xFFC8EF), Hex(0x895474), Hex(0x4DC3B2), Hex(0x4761AE)};
}

}  // namespace

namespace {
bool s_overridden = false;

const ContentsConfigure* Configured() {
    if (s_overridden || !ContentsConfigure::IsValidInstance()) return nullptr;
    const ContentsConfigure* c = ContentsConfigure::Instance();
    // An empty configured list counts as no configuration, so the palette's own colours are used.
    return c->m_blockColros.empty() ? nullptr : c;
}
}  // namespace

std::vector<glm::vec4>& BoardPalette::Colors() {
    static std::vector<glm::vec4> colors = Defaults();
    return colors;
}

glm::vec4& BoardPalette::Main() {
    static glm::vec4 main = Hex(0x5BA4C7);
    return main;
}

// The span points into the palette's own list, so it must not be kept across SetBlockColors or
// ResetDefaults, which rewrite that list.
std::span<const glm::vec4> BoardPalette::BlockColors() { return Colors(); }

void BoardPalette::SetBlockColors(std::span<const glm::vec4> colors) {
    // Colours past MAX_BLOCK_COLOR are dropped, which keeps BlockColorCount within that limit here
    // as it is for configured colours.
    Colors().assign(colors.begin(), colors.begin() + std::min<size_t>(colors.size(), MAX_BLOCK_COLOR));
    s_overridden = true;
}


int32_t BoardPalette::BlockColorCount() {
    if (const ContentsConfigure* c = Configured())
        return static_cast<int32_t>(std::min<size_t>(c->m_blockColros.size(), MAX_BLOCK_COLOR));
    return static_cast<int32_t>(Colors().size());
}

glm::vec4 BoardPalette::BlockColor(int32_t id) {
    if (const ContentsConfigure* cfg = Configured()) {
        // An id out of range answers opaque white, as does one past MAX_BLOCK_COLOR even when the
        // configuration lists more colours.
        if (id < 0 || id >= BlockColorCount()) return {1, 1, 1, 1};
        const rt::Color& k = cfg->m_blockColros[static_cast<size_t>(id)];
        return {k.r, k.g, k.b, k.a};
    }
    const auto& c = Colors();
    if (id < 0 || static_cast<size_t>(id) >= c.size()) return {1, 1, 1, 1};
    return c[static_cast<size_t>(id)];
}

glm::vec4 BoardPalette::ThemeColor(std::string_view name, const glm::vec4& fallback) {
    if (s_overridden || !Kestu::UI::ThemeManager::IsValidInstance()) return fallback;
    const auto* m = Kestu::UI::ThemeManager::Instance();
    if (!m->Current()) return fallback;
    const rt::Color c = m->GetNamedColor(name, Kestu::Options::IsDaylight());
    return {c.r, c.g, c.b, c.a};
}

glm::vec4 BoardPalette::CellColor() {
    // The day cell of the look when no theme runs.
    return ThemeColor("cell", Hex(0xF3EEE5));
}

namespace {
// Undoes the sRGB transfer curve, because the luminance weights hold for linear light only.
// Channels are expected in 0 to 1.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const glm::vec4& c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
}  // namespace

float BoardPalette::Contrast(const glm::vec4& a, const glm::vec4& b) {
    float la = Luminance(a), lb = Luminance(b);
    // Putting the lighter colour on top makes argument order irrelevant. Equal colours give 1, and
    // black with white gives 1.05 / 0.05 = 21.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

glm::vec4 BoardPalette::ContrastShade(const glm::vec4& color, const glm::vec4& against, float ratio) {
    if (Contrast(color, against) >= ratio) return color;
    // Towards black on a light ground, towards white on a dark one: whichever can reach further.
    const bool darken = Contrast(glm::vec4(0, 0, 0, 1), against) >= Contrast(glm::vec4(1, 1, 1, 1), against);
    const glm::vec3 end = darken ? glm::vec3(0.0f) : glm::vec3(1.0f);
    glm::vec4 shade = color;
    // Mixes in fortieths and stops at the first shade that reaches the ratio, staying as near the
    // original as the steps allow. When darkening, step 10 takes a channel of 0.8 to 0.6. If no
    // step reaches it, the result is pure black or white; alpha is kept throughout.
    for (int step = 1; step <= 40; ++step) {
        const float t = static_cast<float>(step) / 40.0f;
        shade = glm::vec4(glm::mix(glm::vec3(color), end, t), color.a);
        if (Contrast(shade, against) >= ratio) break;
    }
    return shade;
}

// Measured against the present cell colour, so a stored result goes stale when the theme or
// daylight option changes.
glm::vec4 BoardPalette::HintColor(int32_t id) { return ContrastShade(BlockColor(id), CellColor(), HINT_CONTRAST); }

glm::vec4 BoardPalette::ThemeMainColor() {
    if (!s_overridden && Kestu::UI::ThemeManager::IsValidInstance()) {
        const auto* m = Kestu::UI::ThemeManager::Instance();
        if (!m->m_themes.empty()) {
            const rt::Color c = m->GetMainColor(m->CurrentIndex());
            return {c.r, c.g, c.b, c.a};
        }
    }
    return Main();
}
void BoardPalette::SetThemeMainColor(const glm::vec4& color) {
    Main() = color;
    // The flag is shared, so from here on block colours also come from the palette's own list.
    s_overridden = true;
}

void BoardPalette::ResetDefaults() {
    Colors() = Defaults();
    Main() = Hex(0x5BA4C7);
    // Restoring the values alone would not bring the configured and theme colours back; clearing
    // the flag does.
    s_overridden = false;
}

}  // namespace Combyx
