#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/render/sprite.h"

namespace rt {

// Sprites by resource path ("Art/UI/button"): an SVG or PNG under the resource roots. An SVG
// keeps its text as the sprite's source and is rasterised at each pixel size it is drawn at
// (SpriteSizing, SpriteTextureCache); its texture is the document-size raster. With an optional
// "<name>.sprite.json" beside it giving 9-slice borders and a pivot:
//     {"border": [left, bottom, right, top], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// A missing file gives an Error line and a visible placeholder, never null.
class SpriteAssets {
public:
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // Lets templates name sprites in AssetRef<Sprite> fields.
    static void InstallTemplateLoader();
    // The plain white sprite images without art use.
    static const std::shared_ptr<Sprite>& White();
    static void ClearCache();
    // Bytes of pixels the loaded sprites and their sized rasters hold.
    static size_t TextureBytes();
};

}  // namespace rt
