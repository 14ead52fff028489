#pragma once
#include "runtime/render/sprite.h"

namespace rt {

class DrawList;
struct Rect;

// Picks the raster of a vector sprite for the pixels it is about to cover, through the draw
// list's current transform and camera. An axis-aligned rectangle is first moved to whole pixels,
// so an image drawn unscaled is a straight copy. Bitmap sprites come back as they are.
class SpriteSizing {
public:
    // Simple and filled images: the raster fills `local` (which may be snapped). A rectangle of
    // another aspect than the art gets the raster at the larger scale, drawn squeezed.
    static Sprite ForRect(const Sprite& sprite, const DrawList& list, Rect& local);
    // Sliced images: the raster whose borders are at their drawn pixel size; `borderScale`
    // (local units a border pixel) is adjusted to it so borders keep their size.
    static Sprite ForBorders(const Sprite& sprite, const DrawList& list, Rect& local, float& borderScale);
};

}  // namespace rt
