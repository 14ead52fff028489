/*
 * Keeps a font's bytes in memory and answers metrics, advance, kerning and rendering requests from
 * them. Every request that names a pixel size goes through At, which finds or opens the font at
 * that size and stamps it as last used. The open sizes all read from the same byte buffer, so it
 * is filled before the first At and must not change afterwards. A pointer from At holds only until
 * a later At closes that size, so each method fetches its own and doesn't keep it.
 */
#include "runtime/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {
// The static initialiser runs once, so a failed start is logged once and remembered: later calls
// return false without trying again.
bool EnsureTtf() {
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        DebugLog::Error(std::string("Cannot start the font rasteriser: ") + TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DebugLog::Error("Cannot open font " + file.string());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), file.filename().string());
}

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    if (!EnsureTtf()) return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Font> font(new Font());
    font->m_name = std::move(name);
    font->m_bytes = std::move(bytes);
    // Opening one size shows that the bytes are a font, and leaves an entry in m_sizes for
    // HasGlyph to ask.
    if (!font->At(16)) return nullptr;  // logs why
    return font;
}

// The body runs before the members are destroyed, so the fonts close while m_bytes still exists.
Font::~Font() {
    for (auto& [size, open] : m_sizes) TTF_CloseFont(static_cast<TTF_Font*>(open.font));
}

void* Font::At(int pixelSize) {
    // The clamped size is the map key, so requests for 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = m_sizes.find(pixelSize);
    if (it != m_sizes.end()) {
        it->second.used = ++m_uses;
        return it->second.font;
    }
    // SDL_ttf measures at 72 dpi by default, so points are pixels.
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), int(m_bytes.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it even when opening fails.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) {
        DebugLog::Error("Cannot read font " + m_name + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Evicting only after a successful open means a failure costs no cached size. With 8 sizes
    // open, a ninth closes the one with the lowest use number.
    if (m_sizes.size() >= kOpenSizes) {
        auto oldest = std::min_element(m_sizes.begin(), m_sizes.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        TTF_CloseFont(static_cast<TTF_Font*>(oldest->second.font));
        m_sizes.erase(oldest);
    }
    m_sizes.emplace(pixelSize, Open{f, ++m_uses});
    return f;
}

// Which codepoints a font covers doesn't depend on size, so any open entry will do and the use
// order stays untouched.
bool Font::HasGlyph(char32_t codepoint) const {
    if (m_sizes.empty()) return false;
    return TTF_GlyphIsProvided32(static_cast<TTF_Font*>(m_sizes.begin()->second.font), Uint32(codepoint)) != 0;
}

Font::LineMetrics Font::Metrics(int pixelSize) {
    auto* f = static_cast<TTF_Font*>(At(pixelSize));
    if (!f) return {};
    return {TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontHeight(f)};
}

int Font::Advance(char32_t codepoint, int pixelSize) {
    auto* f = static_cast<TTF_Font*>(At(pixelSize));
    int minx, maxx, miny, maxy, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, Uint32(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
}

int Font::Kerning(char32_t previous, char32_t codepoint, int pixelSize) {
    auto* f = static_cast<TTF_Font*>(At(pixelSize));
    return f ? TTF_GetFontKerningSizeGlyphs32(f, Uint32(previous), Uint32(codepoint)) : 0;
}

std::optional<Font::GlyphImage> Font::Render(char32_t codepoint, int pixelSize) {
    auto* f = static_cast<TTF_Font*>(At(pixelSize));
    int minx, maxx, miny, maxy, advance;
    if (!f || TTF_GlyphMetrics32(f, Uint32(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return std::nullopt;
    GlyphImage out;
    out.advance = advance;
    // A blank glyph still has its advance, so it returns a value with an empty image rather than
    // nothing.
    if (maxx <= minx || maxy <= miny) return out;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(codepoint), SDL_Color{255, 255, 255, 255});
    if (!s) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    // The surface is a line tall, its left column at the pen or at the glyph's negative bearing;
    // trim it to the pixels that carry ink.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    // The bounds start inverted; if no pixel has alpha, x1 stays -1 and the image stays empty.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (px[y * rgba->pitch + x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        out.image = Image(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint32_t a = px[y * rgba->pitch + x * 4 + 3];
                // White premultiplied by coverage has all four channels equal: 0x80 becomes
                // 0x80808080.
                out.image.Set(x - x0, y - y0, a | (a << 8) | (a << 16) | (a << 24));
            }
        // With minx -2 the surface starts 2 pixels left of the pen, so ink in column 0 gives left
        // -2; with minx 3 it starts at the pen, and ink in column 3 gives 3.
        out.left = std::min(0, minx) + x0;
        out.top = TTF_FontAscent(f) - y0;
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace rt
