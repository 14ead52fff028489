#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/render/image.h"
#include "runtime/render/rect_int.h"

namespace rt {

enum class TextureFilter { Linear, Nearest };

// Pixels a draw list can sample. The CPU copy stays so the software renderer, captures and
// re-uploads after a lost device need nothing else; a GPU renderer keeps its own copy keyed by
// Id() and uploads again when Revision() moves. Shared by sprites, so it lives in a shared_ptr.
class Texture {
public:
    explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Image image, TextureFilter filter = TextureFilter::Linear);
    // A texture whose pixels are made on first use (on the thread that asks first: drawing asks on
    // the main thread before sharing out work). A vector sprite's document-size raster is often
    // never drawn, its sized rasters are. `make` should give width × height pixels; what it gives
    // is fitted to that.
    static std::shared_ptr<Texture> CreateLazy(int width, int height, std::function<Image()> make,
                                               TextureFilter filter = TextureFilter::Linear);
    // A small opaque white texture; plain-colour sprites are cut from it.
    static const std::shared_ptr<Texture>& White();

    uint64_t Id() const { return m_id; }
    uint32_t Revision() const { return m_revision; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFilter Filter() const { return m_filter; }
    const Image& Pixels() const {
        if (m_make) Make();
        return m_image;
    }
    // A lazy texture whose pixels are not made yet. Different textures may be made on different
    // threads at once; one texture only on one thread.
    bool Pending() const { return bool(m_make); }
    // Bytes of pixels held now (none yet for a lazy texture not drawn).
    size_t PixelBytes() const { return size_t(m_image.Width()) * size_t(m_image.Height()) * 4; }

    // Writes premultiplied pixels into a part of the texture (glyph atlases grow this way).
    void Update(const RectInt& area, const uint32_t* pixels, int pitchPixels);

private:
    void Make() const;

    mutable Image m_image;
    mutable std::function<Image()> m_make;
    int m_width = 0, m_height = 0;
    TextureFilter m_filter;
    uint64_t m_id;
    uint32_t m_revision = 0;
};

}  // namespace rt
