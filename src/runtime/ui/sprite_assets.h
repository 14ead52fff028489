#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/render/sprite.h"

namespace rt {

// Sprites by resource path ("Art/UI/button"): an SVG or PNG under the resource roots,
// rasterised once at its document size (art is drawn in reference pixels), with an optional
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
    // Bytes of pixels the loaded sprites hold.
    static size_t TextureBytes();
};

}  // namespace rt
