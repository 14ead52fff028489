#pragma once
#include "runtime/template/type_registry.h"
#include <cstdint>

#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/render/color.h"

namespace rt {

class Canvas;
class DrawList;
class RectTransform;

// Something a canvas draws in its rectangle: a colour, a tint that controls cross-fade
// (buttons, toggles), and whether touches stop at it (hint ghosts and drag guides let them
// through). Drawing is in the rectangle's local units.
class Graphic : public Behaviour {
public:
    RT_COMPONENT(Graphic);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c);
    float Alpha() const { return m_color.a; }
    void SetAlpha(float a);

    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on);

    // A multiplier over the colour, faded over `seconds` of unscaled time (0: at once).
    void CrossFadeColor(const Color& tint, float seconds);
    void CrossFadeAlpha(float alpha, float seconds);
    Color Tint() const { return m_tint; }
    // The colour as drawn: colour × tint.
    Color DrawColor() const;

    RectTransform& rectTransform() const;
    Canvas* GetCanvas() const;

    // Appends this graphic's triangles; the list's transform is already this rectangle's.
    // `pixelsPerUnit` is how many frame pixels one local unit covers.
    virtual void Populate(DrawList& list, float pixelsPerUnit) = 0;
    // Whether a local point (already inside the rectangle) hits this graphic.
    virtual bool HitTest(glm::vec2 /*local*/) const { return true; }

    // The UI change version at which what it draws last changed (enabled, or any of its values).
    uint64_t ChangedAt() const { return m_changedAt; }

    // Advances a running cross-fade.
    void AdvanceFade(float unscaledDelta);
    bool Fading() const { return m_fadeLeft > 0; }
    // Moves every running cross-fade on (once a frame, before drawing).
    static void AdvanceFades(float unscaledDelta);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Called whenever what it draws changes: its canvas draws it again.
    void Changed();

    Color m_color = Color::White();
    bool m_raycastTarget = true;

private:
    Color m_tint = Color::White();
    Color m_fadeFrom = Color::White(), m_fadeTo = Color::White();
    float m_fadeLeft = 0, m_fadeLength = 0;
    uint64_t m_changedAt = 0;
};

}  // namespace rt
