#include "runtime/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rt {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Texture::Texture(Image image, TextureFilter filter)
    : m_image(std::move(image)), m_filter(filter), m_id(g_nextId.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::Create(Image image, TextureFilter filter) {
    return std::make_shared<Texture>(std::move(image), filter);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Create(Image(4, 4, 0xFFFFFFFFu));
    return white;
}

void Texture::Update(const RectInt& area, const uint32_t* pixels, int pitchPixels) {
    RectInt clipped = area.Intersect({0, 0, Width(), Height()});
    if (clipped.Empty()) return;
    for (int y = 0; y < clipped.height; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y + clipped.y - area.y) * pitchPixels + (clipped.x - area.x);
        std::memcpy(m_image.Row(clipped.y + y) + clipped.x, src, sizeof(uint32_t) * clipped.width);
    }
    ++m_revision;
}

}  // namespace rt
