#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "runtime/render/image.h"
#include "runtime/render/rect_int.h"
#include "runtime/render/texture.h"

namespace rt {

// Packs glyph images into shelves of square texture pages; a full page starts a new one.
// One texel of space around every glyph keeps bilinear sampling from bleeding between them.
class GlyphAtlas {
public:
    struct Slot {
        std::shared_ptr<Texture> page;
        RectInt rect;
    };
    explicit GlyphAtlas(int pageSize = 1024);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Nothing for an image larger than a page.
    std::optional<Slot> Add(const Image& glyph);
    size_t PageCount() const { return m_pages.size(); }

private:
    void NewPage();

    int m_pageSize;
    std::vector<std::shared_ptr<Texture>> m_pages;
    int m_x = 0, m_y = 0, m_shelf = 0;
};

}  // namespace rt
