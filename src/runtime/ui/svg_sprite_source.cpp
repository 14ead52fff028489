#include "runtime/ui/svg_sprite_source.h"

#include <optional>

#include "runtime/render/image_codec.h"
#include "runtime/ui/sprite_texture_cache.h"

namespace rt {

namespace {
uint64_t g_nextId = 1;
// Larger than any phone screen; a bigger request is a layout fault, not art.
constexpr int kMaxSide = 4096;
}  // namespace

SvgSpriteSource::SvgSpriteSource(std::vector<uint8_t> svg, std::string name)
    : m_svg(std::move(svg)), m_name(std::move(name)), m_id(g_nextId++) {}

SvgSpriteSource::~SvgSpriteSource() { SpriteTextureCache::Drop(m_id); }

std::shared_ptr<Texture> SvgSpriteSource::TextureAt(glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > kMaxSide || pixels.y > kMaxSide) return nullptr;
    return SpriteTextureCache::Get(m_id, pixels, [&]() -> std::shared_ptr<Texture> {
        auto image = ImageCodec::LoadBytes(m_svg, m_name, pixels);
        return image ? Texture::Create(std::move(*image)) : nullptr;
    });
}

}  // namespace rt
