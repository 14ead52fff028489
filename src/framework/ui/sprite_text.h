#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/render/color.h"
#include "runtime/render/sprite.h"
#include "runtime/template/asset_ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class SpriteRenderer;
}

namespace Kestu::UI {

// A whole number drawn with one world sprite per decimal digit, centred on where it was placed.
// The reference renderer is the lowest digit; the other places are its clones "place_1", ….
// Zero shows nothing; a negative number is shown as zero, with a warning.
class SpriteText : public rt::Behaviour {
public:
    RT_COMPONENT(SpriteText);

    int32_t m_maxPlace = 4;
    rt::Ref<rt::SpriteRenderer> m_refRenderer;
    std::vector<rt::AssetRef<rt::Sprite>> m_refSprites;

    const rt::Color& Color() const { return m_color; }
    void SetColor(const rt::Color& color);

    void SetNumber(int64_t number);
    static int32_t GetPlaceCount(int64_t number);
    // Gives every place the drawing order of place 0; `baseOrder` is not used.
    void UpdateRenderOrder(int32_t baseOrder);

    const std::vector<rt::Ref<rt::SpriteRenderer>>& Renderers() const { return m_renderers; }
    const glm::vec3& BasePosition() const { return m_basePosition; }

protected:
    void Awake() override;

private:
    glm::vec3 m_basePosition{0, 0, 0};
    rt::Color m_color = rt::Color::White();
    std::vector<rt::Ref<rt::SpriteRenderer>> m_renderers;
};

}  // namespace Kestu::UI
