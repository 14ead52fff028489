#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/image.h"

namespace rt {

// One font file, opened at whatever pixel sizes are asked for (SDL_ttf underneath; no display
// needed). Glyph images are white with coverage as alpha, premultiplied. Text scaled by an
// animation asks for a new size every frame, and each open size costs about 100 KB, so only
// the sizes used last stay open.
class Font {
public:
    struct LineMetrics {
        int ascent = 0, descent = 0, height = 0;  // pixels; descent is negative
    };
    struct GlyphImage {
        Image image;       // empty for blank glyphs (space)
        int left = 0;      // from the pen position to the image's left column
        int top = 0;       // from the baseline up to the image's top row
        int advance = 0;
    };

    // Null with an Error line when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);
    static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_name; }
    bool HasGlyph(char32_t codepoint) const;
    LineMetrics Metrics(int pixelSize);
    std::optional<GlyphImage> Render(char32_t codepoint, int pixelSize);
    int Advance(char32_t codepoint, int pixelSize);
    int Kerning(char32_t previous, char32_t codepoint, int pixelSize);

    static constexpr size_t kOpenSizes = 8;
    size_t OpenSizes() const { return m_sizes.size(); }

private:
    struct Open {
        void* font;  // TTF_Font*
        uint64_t used;
    };
    Font() = default;
    void* At(int pixelSize);  // TTF_Font*

    std::string m_name;
    std::vector<uint8_t> m_bytes;  // SDL_ttf reads from this for the font's lifetime
    std::map<int, Open> m_sizes;
    uint64_t m_uses = 0;
};

}  // namespace rt
