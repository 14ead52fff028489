#include "game/board/board_palette.h"

#include <algorithm>

#include "framework/ui/theme_manager.h"
#include "game/progress/contents_configure.h"

namespace Combyx {
namespace {

glm::vec4 Hex(uint32_t rgb) {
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
