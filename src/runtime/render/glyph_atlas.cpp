/*
 * Places glyph images left to right on shelves, stacks the shelves down a page, and copies the
 * pixels into that page's texture. Only the newest shelf takes glyphs; space left on earlier
 * shelves and pages isn't revisited.
 */
#include "runtime/render/glyph_atlas.h"

#include <algorithm>

namespace rt {

GlyphAtlas::GlyphAtlas(int pageSize) : m_pageSize(std::max(16, pageSize)) {}

void GlyphAtlas::NewPage() {
    m_pages.push_back(Texture::Create(Image(m_pageSize, m_pageSize, 0)));
    m_shelfPage = m_pages.back();
    m_x = m_y = m_shelf = 0;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Add(const Image& glyph) {
    constexpr int pad = 1;
    if (glyph.Empty()) return std::nullopt;
    int w = glyph.Width() + pad, h = glyph.Height() + pad;
    if (w + pad > m_pageSize || h + pad > m_pageSize) {
        // Bigger than a page: a page of its own, just large enough, and the shelves go on.
        m_pages.push_back(Texture::Create(Image(w + pad, h + pad, 0)));
        const RectInt rect{pad, pad, glyph.Width(), glyph.Height()};
        m_pages.back()->Update(rect, glyph.Data(), glyph.Width());
        return Slot{m_pages.back(), rect};
    }
    if (!m_shelfPage) NewPage();
    // Each glyph brings its left and top gap. One 10 wide on a fresh shelf covers columns 1 to 10
    // and leaves m_x at 11, so the next starts at 12.
    if (m_x + pad + w > m_pageSize) {  // next shelf
        m_x = 0;
        m_y += m_shelf;
        m_shelf = 0;
    }
    if (m_y + pad + h > m_pageSize) NewPage();
    RectInt rect{m_x + pad, m_y + pad, glyph.Width(), glyph.Height()};
    m_shelfPage->Update(rect, glyph.Data(), glyph.Width());
    m_x += w;
    m_shelf = std::max(m_shelf, h);
    return Slot{m_shelfPage, rect};
}

}  // namespace rt
