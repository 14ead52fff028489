#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/render/font.h"
#include "runtime/render/glyph_atlas.h"
#include "runtime/render/rect.h"
#include "runtime/render/text_layout.h"
#include "runtime/render/text_style.h"

namespace rt {

// Lays out and rasterises text. Each weight has a chain of fonts; a character comes from the
// first font of the chain that has it (Latin and Cyrillic from the first face, Hangul from the
// next). Glyphs are rendered once per font and pixel size into a shared atlas, so laying out an
// unchanged label again costs no rasterising. Missing glyphs and text that overflows its box are
// logged as warnings, so screenshot tours catch both.
class TextEngine {
public:
    TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Appends a font to the weight's fallback chain.
    void AddFont(FontWeight weight, std::unique_ptr<Font> font);
    // The game's faces (Comfortaa, then NanumSquareRound, each Bold and Regular) from the first
    // of `roots` that has Fonts/<face>.ttf. Logs an Error for each face not found; false if none.
    bool LoadDefaultFonts(const std::vector<std::filesystem::path>& roots);
    bool HasFonts() const;

    // `box` in local units, y up; `pixelsPerUnit` is how many frame pixels a local unit becomes,
    // so glyphs are rasterised at the size they are shown.
    TextLayout Layout(std::u8string_view text, const TextStyle& style, const Rect& box, float pixelsPerUnit = 1);
    TextLayout Layout(std::string_view utf8, const TextStyle& style, const Rect& box, float pixelsPerUnit = 1);

    size_t RasterisedGlyphs() const { return m_rasterised; }

private:
    struct Glyph {
        std::shared_ptr<Texture> page;
        RectInt rect;
        int left = 0, top = 0, advance = 0;
    };
    const std::vector<std::unique_ptr<Font>>& Chain(FontWeight weight) const;
    const Glyph& GlyphFor(Font& font, char32_t cp, int pixelSize);

    std::vector<std::unique_ptr<Font>> m_regular, m_bold;
    std::unordered_map<const Font*, std::unordered_map<uint64_t, Glyph>> m_glyphs;  // size << 32 | codepoint
    GlyphAtlas m_atlas;
    std::set<char32_t> m_reportedMissing;
    size_t m_rasterised = 0;
};

}  // namespace rt
