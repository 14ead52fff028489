#include "game/board/board_palette.h"

#include <algorithm>

#include "framework/ui/theme_manager.h"
#include "game/progress/contents_configure.h"

namespace Combyx {
namespace {

glm::vec4 Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// Twelve hues kept apart in lightness as well as hue, so neighbours still differ for the common
// colour-vision deficiencies; all read on the light and the dark backdrop.
std::vector<glm::vec4> Defaults() {
    return {Hex(0xE8615A), Hex(0xF2A03D), Hex(0xF4D03F), Hex(0x8BC34A), Hex(0x2FA37A), Hex(0x4FC3D9),
            Hex(0x3F7FE0), Hex(0x7A5CD6), Hex(0xC264C9), Hex(0xF08FB0), Hex(0x7FD6C2), Hex(0x34508C)};
}

}  // namespace

namespace {
bool s_overridden = false;

const ContentsConfigure* Configured() {
    if (s_overridden || !ContentsConfigure::IsValidInstance()) return nullptr;
    const ContentsConfigure* c = ContentsConfigure::Instance();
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

std::span<const glm::vec4> BoardPalette::BlockColors() { return Colors(); }

void BoardPalette::SetBlockColors(std::span<const glm::vec4> colors) {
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
        if (id < 0 || id >= BlockColorCount()) return {1, 1, 1, 1};
        const rt::Color& k = cfg->m_blockColros[static_cast<size_t>(id)];
        return {k.r, k.g, k.b, k.a};
    }
    const auto& c = Colors();
    if (id < 0 || static_cast<size_t>(id) >= c.size()) return {1, 1, 1, 1};
    return c[static_cast<size_t>(id)];
}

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
    s_overridden = true;
}

void BoardPalette::ResetDefaults() {
    Colors() = Defaults();
    Main() = Hex(0x5BA4C7);
    s_overridden = false;
}

}  // namespace Combyx
