#pragma once
#include "runtime/template/type_registry.h"
#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/render/camera.h"
#include "runtime/render/color.h"

namespace rt {

// The scene's orthographic camera: where it looks (its object's position), half the visible
// height in world units, and the colour the frame is cleared to. At the reference resolution
// the default size shows 10.8 × 19.2 world units.
class SceneCamera : public Behaviour {
public:
    RT_COMPONENT(SceneCamera);

    static constexpr float DEFAULT_SIZE = 9.6f;

    // The first enabled camera (null when the scene has none).
    static SceneCamera* Main();
    // What a scene without a camera is drawn with.
    static Camera DefaultCamera(glm::ivec2 viewport) { return Camera({0, 0}, DEFAULT_SIZE, viewport); }
    // The main camera's view, or the default.
    static Camera MainCamera(glm::ivec2 viewport);

    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float s) { m_orthographicSize = s; }
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }

    Camera View(glm::ivec2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    float m_orthographicSize = DEFAULT_SIZE;
    Color m_backgroundColor = Color::FromHex(0xF4F1EA);
};

}  // namespace rt
