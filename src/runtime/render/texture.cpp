/*
 * Holds the pixels that sprites sample, given up front or made by a callable on the first Pixels()
 * call. Each texture takes a process-wide id from an atomic counter, and Update raises the
 * revision so that copies can be told to be stale.
 */
#include "runtime/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rt {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Texture::Texture(Image image, TextureFilter filter)
    : m_image(std::move(image)), m_width(m_image.Width()), m_height(m_image.Height()), m_filter(filter),
      m_id(g_nextId.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::Create(Image image, TextureFilter filter) {
    return std::make_shared<Texture>(std::move(image), filter);
}

std::shared_ptr<Texture> Texture::CreateLazy(int width, int height, std::function<Image()> make, TextureFilter filter) {
    auto t = std::make_shared<Texture>(Image(), filter);
    // The size is known before the pixels are, so sprites can be cut without triggering the
    // raster.
    t->m_width = std::max(1, width);
    t->m_height = std::max(1, height);
    t->m_make = std::move(make);
    return t;
}

void Texture::Make() const {
    Image made = m_make();
    // Clearing the callable is what ends Pending(), and it frees whatever was captured.
    m_make = nullptr;
    if (made.Width() == m_width && made.Height() == m_height) {
        m_image = std::move(made);
        return;
    }
    // Centred in the size promised, clipped where it is bigger.
    m_image = Image(m_width, m_height, 0);
    // A 10-wide image in a width of 6 gives ox = -2, so its columns 2 to 7 are kept.
    const int ox = (m_width - made.Width()) / 2, oy = (m_height - made.Height()) / 2;
    for (int y = 0; y < made.Height(); ++y)
        for (int x = 0; x < made.Width(); ++x)
            if (x + ox >= 0 && x + ox < m_width && y + oy >= 0 && y + oy < m_height) m_image.Set(x + ox, y + oy, made.At(x, y));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Create(Image(4, 4, 0xFFFFFFFFu));
    return white;
}

void Texture::Update(const RectInt& area, const uint32_t* pixels, int pitchPixels) {
    RectInt clipped = area.Intersect({0, 0, Width(), Height()});
    if (clipped.Empty()) return;
    for (int y = 0; y < clipped.height; ++y) {
        // Skips the source pixels clipped away: an area starting at x = -2 is read from its third
        // column.
        const uint32_t* src = pixels + static_cast<size_t>(y + clipped.y - area.y) * pitchPixels + (clipped.x - area.x);
        std::memcpy(m_image.Row(clipped.y + y) + clipped.x, src, sizeof(uint32_t) * clipped.width);
    }
    ++m_revision;
}

}  // namespace rt
