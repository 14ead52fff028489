#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "runtime/render/image.h"
#include "runtime/render/rect_int.h"
#include "runtime/render/texture.h"

namespace rt {

// Packs glyph images into shelves of square texture pages; a full page starts a new one, and a
// glyph bigger than a page gets a page of its own. One texel of space around every glyph keeps
// bilinear sampling from bleeding between them. Pages of 512 (a megabyte each) leave less of the
// last one empty than bigger ones would.
class GlyphAtlas {
public:
    struct Slot {
        std::shared_ptr<Texture> page;
        RectInt rect;
    };
    explicit GlyphAtlas(int pageSize = 512);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Nothing for an empty image.
    std::optional<Slot> Add(const Image& glyph);
    size_t PageCount() const { return m_pages.size(); }

private:
    void NewPage();

    int m_pageSize;
    std::vector<std::shared_ptr<Texture>> m_pages;
    std::shared_ptr<Texture> m_shelfPage;  // the page being filled
    int m_x = 0, m_y = 0, m_shelf = 0;
};

}  // namespace rt
