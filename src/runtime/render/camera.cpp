/*
 * Converts between world units and viewport pixels for an orthographic view; both directions scale
 * by PixelsPerUnit and flip y about the camera position.
 */
#include "runtime/render/camera.h"

#include <cmath>

namespace rt {

Camera::Camera(glm::vec2 position, float size, glm::ivec2 viewportPixels)
    : m_position(position), m_size(size), m_viewport(viewportPixels) {}

Camera Camera::PixelPerfect(glm::ivec2 viewportPixels) {
    // A size of half the height makes one unit one pixel: for 800x600, 600 / (2 * 300) = 1.
    return Camera(glm::vec2(viewportPixels) * 0.5f, viewportPixels.y * 0.5f, viewportPixels);
}

float Camera::Aspect() const { return m_viewport.y > 0 ? float(m_viewport.x) / float(m_viewport.y) : 1.0f; }

// A size of zero or less falls back to 1 rather than dividing by zero.
float Camera::PixelsPerUnit() const { return m_size > 0 ? m_viewport.y / (2 * m_size) : 1.0f; }

glm::vec2 Camera::WorldToScreen(glm::vec2 world) const {
    float ppu = PixelsPerUnit();
    return {(world.x - m_position.x) * ppu + m_viewport.x * 0.5f, (m_position.y - world.y) * ppu + m_viewport.y * 0.5f};
}

glm::vec2 Camera::ScreenToWorld(glm::vec2 screen) const {
    float ppu = PixelsPerUnit();
    return {(screen.x - m_viewport.x * 0.5f) / ppu + m_position.x, m_position.y - (screen.y - m_viewport.y * 0.5f) / ppu};
}

RectInt Camera::WorldToScreenRect(const Rect& world) const {
    // World y points up, so YMax gives the upper screen edge.
    glm::vec2 a = WorldToScreen({world.x, world.YMax()});
    glm::vec2 b = WorldToScreen({world.XMax(), world.y});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace rt
