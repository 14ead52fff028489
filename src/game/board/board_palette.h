#pragma once
#include <array>
#include <cstdint>
#include <span>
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

    static glm::vec4 ThemeMainColor();
    static void SetThemeMainColor(const glm::vec4& color);

    static void ResetDefaults();

private:
    static std::vector<glm::vec4>& Colors();
    static glm::vec4& Main();
};

}  // namespace Combyx
