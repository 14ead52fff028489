#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "runtime/render/rect.h"
#include "runtime/render/texture.h"

namespace rt {

// A laid-out text ready to draw: one quad per visible glyph, in the local units of the box it was
// laid out in (y up). Glyph quads sit on whole pixels of the size it was rasterised for.
class TextLayout {
public:
    struct Glyph {
        std::shared_ptr<const Texture> page;
        Rect local;   // where the glyph's pixels go
        Rect uv;      // normalised, y down
        char32_t codepoint = 0;
        int line = 0;
    };
    struct Line {
        float width = 0;     // local units
        float baseline = 0;  // local y of the baseline
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    Rect bounds;                 // the area the lines take, local units
    bool overflows = false;      // the lines do not fit the box
    std::vector<char32_t> missing;  // codepoints no font had
};

}  // namespace rt
