/*
 * Turns UTF-8 text into positioned glyph quads. Layout decodes the text, finds a font in the
 * weight's chain for each character, measures in frame pixels, breaks lines, then places them and
 * divides by ppu to get back to local units. GlyphFor serves both the measuring and the placing
 * pass, so the second pass finds its glyphs already cached. The glyph cache, the atlas and the set
 * of reported characters belong to the engine and are changed by Layout without a lock, so calls
 * on one engine must not overlap.
 */
#include "runtime/render/text_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length, 0 meaning it cannot start a character. For
        // 0xC3 0xA9, 0xC3 >> 5 is 6, so two bytes: (0x03 << 6) | 0x29 = 0xE9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken or cut-off sequence yields one U+FFFD and skips a single byte, so a valid
        // character right after a bad lead byte is still decoded.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

TextEngine::TextEngine() = default;

void TextEngine::AddFont(FontWeight weight, std::unique_ptr<Font> font) {
    if (font) (weight == FontWeight::Bold ? m_bold : m_regular).push_back(std::move(font));
}

bool TextEngine::LoadDefaultFonts(const std::vector<std::filesystem::path>& roots) {
    const std::pair<FontWeight, const char*> faces[] = {
        {FontWeight::Bold, "Comfortaa-Bold"}, {FontWeight::Regular, "Comfortaa-Regular"},
        {FontWeight::Bold, "NanumSquareRoundB"}, {FontWeight::Regular, "NanumSquareRoundR"}};
    bool any = false;
    for (auto [weight, face] : faces) {
        std::unique_ptr<Font> font;
        for (const auto& root : roots) {
            auto file = root / "Fonts" / (std::string(face) + ".ttf");
            std::error_code ec;
            // A file that exists but fails to load does not end the search; the next root is
            // tried.
            if (std::filesystem::exists(file, ec) && (font = Font::Load(file))) break;
        }
        if (!font) {
            DebugLog::Error(std::string("Font ") + face + ".ttf is in none of the resource folders");
            continue;
        }
        AddFont(weight, std::move(font));
        any = true;
    }
    return any;
}

bool TextEngine::HasFonts() const { return !m_regular.empty() || !m_bold.empty(); }

const std::vector<std::unique_ptr<Font>>& TextEngine::Chain(FontWeight weight) const {
    // A missing weight borrows the other one rather than showing nothing.
    if (weight == FontWeight::Bold) return m_bold.empty() ? m_regular : m_bold;
    return m_regular.empty() ? m_bold : m_regular;
}

const TextEngine::Glyph& TextEngine::GlyphFor(Font& font, char32_t cp, int pixelSize) {
    // The font's address can serve as key because the chains own their fonts and only ever grow.
    auto& cache = m_glyphs[&font];
    uint64_t key = (uint64_t(pixelSize) << 32) | cp;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Glyph g;
    if (auto img = font.Render(cp, pixelSize)) {
        g.advance = img->advance;
        g.left = img->left;
        g.top = img->top;
        if (!img->image.Empty()) {
            ++m_rasterised;
            if (auto slot = m_atlas.Add(img->image)) {
                g.page = slot->page;
                g.rect = slot->rect;
            }
        }
    }
    // Stored even when nothing was rendered or the atlas gave no slot, so a failure is not
    // retried. Such a glyph has a null page but keeps the advance it was given, which is how
    // blanks still take up room. The reference outlives later insertions, since unordered_map does
    // not move its elements.
    return cache.emplace(key, std::move(g)).first->second;
}

TextLayout TextEngine::Layout(std::u8string_view text, const TextStyle& style, const Rect& box, float ppu) {
    return Layout(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), style, box, ppu);
}

TextLayout TextEngine::Layout(std::string_view utf8, const TextStyle& style, const Rect& box, float ppu) {
    TextLayout out;
    out.bounds = {box.x, box.YMax(), 0, 0};
    const auto& chain = Chain(style.weight);
    if (chain.empty()) {
        if (!utf8.empty()) DebugLog::Error("No font loaded; text \"" + std::string(utf8) + "\" is not drawn");
        return out;
    }
    ppu = ppu > 0 ? ppu : 1;
    // A size of 24 at ppu 1.5 is rasterised at 36 pixels; the clamp keeps tiny or huge scales
    // within 1 to 1024.
    const int px = std::clamp(int(std::lround(style.size * ppu)), 1, 1024);
    const Font::LineMetrics metrics = chain.front()->Metrics(px);
    const int lineHeight = std::max(1, int(std::lround(metrics.height * std::max(0.1f, style.lineSpacing))));
    const float boxWidthPx = box.width * ppu;

    // Shape: font, advance and kerning per character.
    struct Item {
        char32_t cp;
        size_t font;  // index in chain; chain.size() when none has it
        int x = 0;    // pen position within the line
        int advance = 0;
    };
    std::vector<Item> items;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\r') continue;
        // French number formats group with a narrow no-break space, which the fonts lack; the
        // plain no-break space reads the same and keeps the number on one line.
        if (cp == 0x202F) cp = 0x00A0;
        size_t f = 0;
        if (cp != '\n') {
            while (f < chain.size() && !chain[f]->HasGlyph(cp)) ++f;
            // A character no font has is dropped here and takes no width. It is listed once per
            // layout in `missing`, but logged only once in the engine's lifetime, so repeated
            // layouts do not flood the log.
            if (f == chain.size()) {
                if (std::find(out.missing.begin(), out.missing.end(), cp) == out.missing.end()) out.missing.push_back(cp);
                if (m_reportedMissing.insert(cp).second)
                    DebugLog::Warning("Missing glyph " + Hex(cp) + " in text \"" + std::string(utf8) + "\"");
                continue;
            }
        }
        items.push_back({cp, f});
    }

    // Break into lines: at newlines, and when wrapping at the last space that fits (or anywhere
    // when a single word is wider than the box).
    struct LineRange {
        size_t begin, end;  // items
        int width;
    };
    std::vector<LineRange> lines;
    size_t lineStart = 0;
    int pen = 0;
    size_t lastSpace = SIZE_MAX;
    char32_t prev = 0;
    size_t prevFont = SIZE_MAX;
    // Trailing spaces are left out of the width, so they do not push centred or right-aligned
    // lines sideways. Relies on x being relative to the start of the line; a range of nothing but
    // spaces is 0 wide.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && IsSpace(items[e - 1].cp)) --e;
        return e > b ? items[e - 1].x + items[e - 1].advance : 0;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.cp == '\n') {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        Font& font = *chain[it.font];
        // Kerning needs both characters in the same font, and a newline resets `prev`, so no pair
        // reaches across it.
        int kern = (prev && prevFont == it.font) ? font.Kerning(prev, it.cp, px) : 0;
        it.advance = GlyphFor(font, it.cp, px).advance;
        it.x = pen + kern;
        pen = it.x + it.advance;
        prev = it.cp;
        prevFont = it.font;
        // A space never starts a wrap itself, so spaces may run past the box edge and the break
        // waits for the next visible character.
        if (IsSpace(it.cp)) {
            lastSpace = i;
            continue;
        }
        // Requiring i > lineStart leaves at least one character on each wrapped line, even in a
        // box narrower than that character.
        if (style.wrap && pen > boxWidthPx + 0.5f && i > lineStart) {
            // With "ab cd", advances of 10 and a box of 35, 'c' ends at 40 and breaks after the
            // space: the first line is 20 wide, 'c' moves from x = 30 to 0 and the pen to 10.
            // Without a usable space the break falls before the current character.
            size_t breakAt = (lastSpace != SIZE_MAX && lastSpace > lineStart) ? lastSpace + 1 : i;
            lines.push_back({lineStart, breakAt, widthOf(lineStart, breakAt)});
            lineStart = breakAt;
            // Re-run the pen over the carried-over characters.
            int shift = items[lineStart].x;
            for (size_t k = lineStart; k <= i; ++k) items[k].x -= shift;
            pen = items[i].x + items[i].advance;
            lastSpace = SIZE_MAX;
            for (size_t k = lineStart; k < i; ++k)
                if (IsSpace(items[k].cp)) lastSpace = k;
        }
    }
    // Runs for empty text too, so there is at least one line, and a final newline adds an empty
    // one.
    lines.push_back({lineStart, items.size(), widthOf(lineStart, items.size())});

    // Place lines in the box (pixels from the box's top-left corner, y down).
    const float boxHeightPx = box.height * ppu;
    const int total = int(lines.size()) * lineHeight;
    float top = 0;
    // Rounded to keep glyphs on whole pixels. Text taller than the box makes this negative, so it
    // spills over the top as well as the bottom.
    if (style.verticalAlign == TextVerticalAlign::Middle) top = std::round((boxHeightPx - total) * 0.5f);
    if (style.verticalAlign == TextVerticalAlign::Bottom) top = std::round(boxHeightPx - total);
    // Extra line spacing goes below each line's text, as in most UI toolkits.
    const int extra = (lineHeight - metrics.height) / 2;
    int widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineRange& line = lines[l];
        widest = std::max(widest, line.width);
        float left = 0;
        if (style.align == TextAlign::Center) left = std::round((boxWidthPx - line.width) * 0.5f);
        if (style.align == TextAlign::Right) left = std::round(boxWidthPx - line.width);
        // With a font height of 40, ascent 30 and spacing 1.5, lineHeight is 60 and extra 10, so
        // baselines fall 40 and 100 pixels below `top`.
        float baseline = top + float(l) * lineHeight + extra + metrics.ascent;
        out.lines.push_back({line.width / ppu, box.YMax() - baseline / ppu});
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            if (it.cp == '\n') continue;
            const Glyph& g = GlyphFor(*chain[it.font], it.cp, px);
            if (!g.page) continue;
            float gx = left + float(it.x + g.left), gy = baseline - float(g.top);
            float pw = float(g.page->Width()), ph = float(g.page->Height());
            // Pixels count down from the box's top while local y goes up, so the quad's y is its
            // lower edge: the glyph's top plus its height, taken from YMax().
            out.glyphs.push_back({g.page,
                                  Rect{box.x + gx / ppu, box.YMax() - (gy + g.rect.height) / ppu, g.rect.width / ppu,
                                       g.rect.height / ppu},
                                  Rect{g.rect.x / pw, g.rect.y / ph, g.rect.width / pw, g.rect.height / ph}, it.cp,
                                  int(l)});
        }
    }
    float minLeft = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (boxWidthPx - widest) * 0.5f : boxWidthPx - widest;
    out.bounds = {box.x + minLeft / ppu, box.YMax() - (top + total) / ppu, widest / ppu, total / ppu};
    // Half a pixel of slack, the same as in wrapping, keeps rounding from being reported as
    // overflow.
    out.overflows = widest > boxWidthPx + 0.5f || total > boxHeightPx + 0.5f;
    if (out.overflows)
        DebugLog::Warning("Text overflows its rectangle (" + std::to_string(int(box.width)) + "x" +
                          std::to_string(int(box.height)) + "): \"" + std::string(utf8) + "\"");
    return out;
}

}  // namespace rt
