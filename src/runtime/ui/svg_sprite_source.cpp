/*
 * Serves one SVG text as textures of requested sizes. TextureAt looks in SpriteTextureCache under
 * this object's id and, on a miss, supplies a lazy texture that decodes the shared text later.
 * DocumentSize finds the natural size by searching the root tag, without rasterising, and
 * RasteriseDocument decodes at that natural size.
 */
#include "runtime/ui/svg_sprite_source.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "runtime/render/image_codec.h"
#include "runtime/ui/sprite_texture_cache.h"

namespace rt {

namespace {
// Ids count up and are not reused, so a new source cannot pick up rasters cached for a destroyed
// one.
uint64_t g_nextId = 1;
// Larger than any phone screen; a bigger request is a layout fault, not art.
constexpr int kMaxSide = 4096;
}  // namespace

SvgSpriteSource::SvgSpriteSource(std::vector<uint8_t> svg, std::string name)
    : m_svg(std::make_shared<const std::vector<uint8_t>>(std::move(svg))), m_name(std::move(name)), m_id(g_nextId++) {}

SvgSpriteSource::~SvgSpriteSource() { SpriteTextureCache::Drop(m_id); }

std::shared_ptr<Texture> SvgSpriteSource::TextureAt(glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > kMaxSide || pixels.y > kMaxSide) return nullptr;
    return SpriteTextureCache::Get(m_id, pixels, [&]() -> std::shared_ptr<Texture> {
        // Captures the text and name by value instead of `this`, because the texture may be drawn
        // after the source is gone. A failed decode yields a placeholder of the requested size,
        // matching the declared dimensions.
        return Texture::CreateLazy(pixels.x, pixels.y, [svg = m_svg, name = m_name, pixels] {
            auto image = ImageCodec::LoadBytes(*svg, name, pixels);
            return image ? std::move(*image) : ImageCodec::Placeholder(pixels);
        });
    });
}

std::optional<glm::ivec2> SvgSpriteSource::DocumentSize() const {
    const std::string_view text(reinterpret_cast<const char*>(m_svg->data()), m_svg->size());
    const size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    // The preceding space and following =" keep "width" from matching inside stroke-width="2".
    auto attribute = [&](std::string_view name) -> std::optional<float> {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // A whole attribute name: after a space, followed by ="
            if (at == 0 || tag[at - 1] != ' ' || tag.substr(at + name.size(), 2) != "=\"") continue;
            const size_t begin = at + name.size() + 2, end = tag.find('"', begin);
            if (end == std::string_view::npos) return std::nullopt;
            std::string value(tag.substr(begin, end - begin));
            if (value.size() > 2 && value.ends_with("px")) value.resize(value.size() - 2);
            char* rest = nullptr;
            const float v = std::strtof(value.c_str(), &rest);
            // The whole value must be a number: "24px" has become "24" and passes, while "50%"
            // leaves a remainder and gives none. Writing !(v >= 1) rejects NaN as well as small
            // sizes.
            if (rest == value.c_str() || *rest != '\0' || !(v >= 1) || v > kMaxSide) return std::nullopt;
            return v;
        }
        return std::nullopt;
    };
    const auto w = attribute("width"), h = attribute("height");
    if (!w || !h) return std::nullopt;
    // The rasteriser rounds the document's size up to whole pixels.
    return glm::ivec2{int(std::ceil(*w)), int(std::ceil(*h))};
}

Image SvgSpriteSource::RasteriseDocument() const {
    if (auto image = ImageCodec::LoadBytes(*m_svg, m_name)) return std::move(*image);
    // Falls back to 16 by 16 when the size is unknown too.
    return ImageCodec::Placeholder(DocumentSize().value_or(glm::ivec2(16)));
}

}  // namespace rt
