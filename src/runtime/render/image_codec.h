#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "runtime/render/image.h"
#include "runtime/render/rgb_image.h"
#include "runtime/render/texture.h"

namespace rt {

// Reading and writing pictures (SDL_image underneath; needs no display). PNG and JPEG load at
// their own size; SVG is rasterised at the requested pixel size (a zero component keeps the
// aspect; no size at all means the document's own size). Failures log a clear line and return
// nothing; LoadTexture falls back to a visible placeholder instead.
class ImageCodec {
public:
    static std::optional<Image> Load(const std::filesystem::path& file, std::optional<glm::ivec2> size = std::nullopt);
    // `name` says the format by its extension ("tile.svg") and names the asset in log lines.
    static std::optional<Image> LoadBytes(std::span<const uint8_t> bytes, std::string_view name,
                                          std::optional<glm::ivec2> size = std::nullopt);

    // Never null: a missing or broken file gives a magenta-and-grey checker of the requested size.
    static std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file,
                                                std::optional<glm::ivec2> size = std::nullopt);
    static std::shared_ptr<Texture> LoadTextureBytes(std::span<const uint8_t> bytes, std::string_view name,
                                                     std::optional<glm::ivec2> size = std::nullopt);
    static Image Placeholder(glm::ivec2 size);

    static bool SavePng(const RgbImage& image, const std::filesystem::path& file);
    static bool SaveJpeg(const RgbImage& image, const std::filesystem::path& file, int quality = 90);
    // Keeps alpha (un-premultiplied), for art checks and test output.
    static bool SavePng(const Image& image, const std::filesystem::path& file);
};

}  // namespace rt
