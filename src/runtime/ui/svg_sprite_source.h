#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "runtime/render/image.h"

#include "runtime/render/sprite_source.h"

namespace rt {

// An SVG kept as its text, rasterised on demand at the pixel sizes it is drawn at; the rasters
// live in the SpriteTextureCache. A raster is made when it is first drawn, by the renderer, so
// building a frame never waits for one and a frame's new rasters can be made side by side.
class SvgSpriteSource final : public SpriteSource {
public:
    SvgSpriteSource(std::vector<uint8_t> svg, std::string name);
    ~SvgSpriteSource() override;
    SvgSpriteSource(const SvgSpriteSource&) = delete;
    SvgSpriteSource& operator=(const SvgSpriteSource&) = delete;

    std::shared_ptr<Texture> TextureAt(glm::ivec2 pixels) override;
    // The document's own size from the root element's width and height (plain numbers or px),
    // as the rasteriser sizes it; none when they are missing or in other units.
    std::optional<glm::ivec2> DocumentSize() const;
    // The document at its own size (a placeholder if it cannot be read).
    Image RasteriseDocument() const;
    uint64_t Id() const { return m_id; }
    size_t SourceBytes() const { return m_svg->size(); }

private:
    // Shared with rasters not made yet, which may outlive the source.
    std::shared_ptr<const std::vector<uint8_t>> m_svg;
    std::string m_name;
    uint64_t m_id;
};

}  // namespace rt
