#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/render/sprite.h"

namespace rt {
class DrawList;
class Transform;
}  // namespace rt

namespace Combyx {

// Draws the board's pictures (BoardImage) under a root, parents before children, siblings in
// order, with the opacity of every OpacityGroup above them. Sprites are SVG art under the
// resource root, rasterised once at a size fit for the screen.
class BoardPainter {
public:
    // Frame pixels per local unit of the art, to choose the raster size.
    explicit BoardPainter(float pixelsPerUnit = 1.0f) : m_pixelsPerUnit(pixelsPerUnit) {}
    BoardPainter(const BoardPainter&) = delete;
    BoardPainter& operator=(const BoardPainter&) = delete;

    void Paint(rt::DrawList& list, const rt::Transform& root);
    // Rasterises now what `Paint` would otherwise load on first use.
    const rt::Sprite& GetSprite(const std::string& path, float pixelWidth, float pixelHeight, float sliceBorder);

private:
    void PaintNode(rt::DrawList& list, const rt::Transform& node, float opacity);

    float m_pixelsPerUnit;
    std::unordered_map<std::string, rt::Sprite> m_sprites;
};

}  // namespace Combyx
