#pragma once
#include <cstdint>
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
    // A small opaque white texture; plain-colour sprites are cut from it.
    static const std::shared_ptr<Texture>& White();

    uint64_t Id() const { return m_id; }
    uint32_t Revision() const { return m_revision; }
    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }
    TextureFilter Filter() const { return m_filter; }
    const Image& Pixels() const { return m_image; }

    // Writes premultiplied pixels into a part of the texture (glyph atlases grow this way).
    void Update(const RectInt& area, const uint32_t* pixels, int pitchPixels);

private:
    Image m_image;
    TextureFilter m_filter;
    uint64_t m_id;
    uint32_t m_revision = 0;
};

}  // namespace rt
