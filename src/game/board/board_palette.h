#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace Combyx {

// The colours the board paints with: the 12 piece colours (indexed by piece id) and the theme's
// main colour that the completion wave turns every piece into. They come from the contents
// configuration and the theme manager when those run; a local table serves otherwise (the
// sandbox, tests), and setting colours here overrides both until ResetDefaults.
class BoardPalette {
public:
    static constexpr int32_t MAX_BLOCK_COLOR = 12;

    static std::span<const glm::vec4> BlockColors();
    // At most MAX_BLOCK_COLOR are kept.
    static void SetBlockColors(std::span<const glm::vec4> colors);
    // Entry `id`, or none-like white when the id is outside the table (outside the data model;
    // the level loader drops such cells first).
    static glm::vec4 BlockColor(int32_t id);
    static int32_t BlockColorCount();

    // A colour of the current theme by name for the present day/night mode; `fallback` without
    // a theme manager (or when colours are overridden).
    static glm::vec4 ThemeColor(std::string_view name, const glm::vec4& fallback);
    // The empty cell's colour: what hints and guides must stand out from.
    static glm::vec4 CellColor();

    // WCAG contrast ratio of two opaque colours (alpha ignored).
    static float Contrast(const glm::vec4& a, const glm::vec4& b);
    // `color` itself when it reaches `ratio` against `against`; otherwise the least darkened (on
    // a light ground) or lightened (on a dark one) shade of it that does, keeping its alpha.
    static glm::vec4 ContrastShade(const glm::vec4& color, const glm::vec4& against, float ratio);
    // The shade of piece colour `id` that hints and drag guides use on the empty cells.
    static constexpr float HINT_CONTRAST = 3.0f;
    static glm::vec4 HintColor(int32_t id);

    static glm::vec4 ThemeMainColor();
    static void SetThemeMainColor(const glm::vec4& color);

    static void ResetDefaults();

private:
    static std::vector<glm::vec4>& Colors();
    static glm::vec4& Main();
};

}  // namespace Combyx
