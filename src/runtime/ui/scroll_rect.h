#pragma once
#include "runtime/template/type_registry.h"
#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/ui/pointer_handler.h"
#include "runtime/ui/ui_event.h"

namespace rt {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// A vertical scroll view: drag the content inside the viewport; past an edge it stretches like
// rubber and springs back when released; a flick keeps moving and slows down. The viewport
// should carry a RectMask so the content is clipped (and touched) only inside it.
class ScrollRect : public Behaviour, public PointerHandler {
public:
    RT_COMPONENT(ScrollRect);

    RectTransform* Content() const { return m_content; }
    void SetContent(RectTransform* r) { m_content = r; }
    // The viewport; this object's rectangle when unset.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* r) { m_viewport = r; }
    ScrollMovement MovementType() const { return m_movementType; }
    void SetMovementType(ScrollMovement m) { m_movementType = m; }
    float Elasticity() const { return m_elasticity; }
    void SetElasticity(float e) { m_elasticity = e; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool on) { m_inertia = on; }
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float r) { m_decelerationRate = r; }

    // Content units per second, y up.
    glm::vec2 Velocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {0, 0}; }
    bool Dragging() const { return m_dragging; }
    // 1 at the top, 0 at the bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // Called with the normalized position whenever the content moved.
    UiEvent<glm::vec2>& OnValueChanged() { return m_onValueChanged; }

    uint32_t HandledPointerEvents() const override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    // The content moved (views of a recycling list follow).
    virtual void OnContentMoved() {}

    // How far the content must move (y) to be back inside the viewport after moving by `delta`.
    float OffsetFor(float delta) const;
    void SetContentY(float y);
    float ContentY() const;

    RectTransform* m_content = nullptr;
    RectTransform* m_viewport = nullptr;
    ScrollMovement m_movementType = ScrollMovement::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

private:
    bool m_dragging = false;
    glm::vec2 m_velocity{0, 0};
    glm::vec2 m_pointerStart{0, 0};
    float m_contentStart = 0;
    float m_lastY = 0;
    UiEvent<glm::vec2> m_onValueChanged;
};

}  // namespace rt
