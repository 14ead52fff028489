#pragma once
#include <glm/vec2.hpp>

#include "runtime/render/rect.h"
#include "runtime/render/rect_int.h"

namespace rt {

// An orthographic camera. Size is half the visible height in world units; the visible width
// follows the viewport's aspect. World y points up, screen (pixel) y points down.
class Camera {
public:
    Camera() = default;
    Camera(glm::vec2 position, float size, glm::ivec2 viewportPixels);

    // A camera whose world units are the viewport's pixels, origin at the bottom-left corner.
    static Camera PixelPerfect(glm::ivec2 viewportPixels);

    glm::vec2 Position() const { return m_position; }
    float Size() const { return m_size; }
    float Aspect() const;
    glm::ivec2 Viewport() const { return m_viewport; }
    // World units across the whole view.
    glm::vec2 ViewSize() const { return {2 * m_size * Aspect(), 2 * m_size}; }
    float PixelsPerUnit() const;

    void SetPosition(glm::vec2 position) { m_position = position; }
    void SetSize(float size) { m_size = size; }
    void SetViewport(glm::ivec2 viewportPixels) { m_viewport = viewportPixels; }

    glm::vec2 WorldToScreen(glm::vec2 world) const;
    glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    // The pixels a world rectangle covers, edges rounded to the nearest pixel boundary.
    RectInt WorldToScreenRect(const Rect& world) const;

private:
    glm::vec2 m_position{0, 0};
    float m_size = 5;
    glm::ivec2 m_viewport{1, 1};
};

}  // namespace rt
