#pragma once
#include <cstdint>
#include "runtime/template/type_registry.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/ui/color_block.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/pointer_handler.h"

namespace rt {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

// Base of the controls: an interactable flag (also switched off by a canvas group above), and a
// target graphic tinted by state — normal, highlighted (pointer over), pressed, disabled.
class Selectable : public Behaviour, public PointerHandler {
public:
    RT_COMPONENT(Selectable);

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable here and allowed by every canvas group above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    SelectableTransition Transition() const { return m_transition; }
    void SetTransition(SelectableTransition t) { m_transition = t; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& c);

    SelectionState CurrentState() const;

    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows the current state; `instant` skips the fade.
    virtual void ApplyState(bool instant);

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    SelectableTransition m_transition = SelectableTransition::ColorTint;
    ColorBlock m_colors;

private:
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    SelectionState m_shown = SelectionState::Normal;
    bool m_shownOnce = false;
    uint64_t m_checkedVersion = 0;  // the UI change count when the groups above were last asked
};

}  // namespace rt
