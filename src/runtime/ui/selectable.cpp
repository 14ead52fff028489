/*
 * Reduces the pointer flags and the interactable checks to one state and tints the target graphic
 * to match. Pointer events, setters and enabling go to ApplyState directly, while Update catches
 * changes made higher up the tree. m_shown and m_shownOnce record what was last applied, so a
 * repeated state does not restart its fade.
 */
#include "runtime/ui/selectable.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

void Selectable::Awake() {
    gameObject().UseTransform<RectTransform>();
    // A target that is already set wins over the graphic on this object.
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    m_interactable = on;
    // On an inactive object the colour is set at once instead of fading.
    ApplyState(!IsActiveAndEnabled());
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetTargetGraphic(Graphic* g) {
    m_targetGraphic = g;
    m_shownOnce = false;
    ApplyState(true);
}

void Selectable::SetColors(const ColorBlock& c) {
    m_colors = c;
    // The state may be the same, but its colour is not, so the last applied state no longer
    // counts.
    m_shownOnce = false;
    ApplyState(true);
}

// The order of the tests is the priority. A press held while the pointer leaves stays Pressed
// until the release; a release inside falls back to Highlighted.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

uint32_t Selectable::HandledPointerEvents() const {
    return PointerEvent::Down | PointerEvent::Up | PointerEvent::Enter | PointerEvent::Exit;
}

void Selectable::OnPointerDown(PointerEventData&) {
    m_pointerDown = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    ApplyState(false);
}

void Selectable::OnEnable() {
    m_shownOnce = false;
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Up and exit events may not arrive while disabled, so a stale press must not survive until
    // the next enable.
    m_pointerDown = m_pointerInside = false;
    // Takes the state's tint off at once; OnEnable puts the current one back without a fade.
    if (Graphic* g = m_targetGraphic.Get(); g && m_transition == SelectableTransition::ColorTint)
        g->CrossFadeColor(Color::White(), 0);
}

void Selectable::Update() {
    // A canvas group above may have changed what is allowed; groups, activation and parents all
    // move the UI change count, so an unchanged count needs no walk up the tree.
    const uint64_t version = UiChanges::Version();
    if (version == m_checkedVersion) return;
    m_checkedVersion = version;
    // m_shown is the state last applied, so a change elsewhere in the UI that leaves this state
    // alone starts no fade.
    if (CurrentState() != m_shown) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = CurrentState();
    // An instant call goes through even for the same state, since it may have to replace a running
    // fade or old colours.
    if (m_shownOnce && state == m_shown && !instant) return;
    // Recorded before the exit below, so Update's comparison also holds without a graphic or a
    // tint.
    m_shown = state;
    m_shownOnce = true;
    Graphic* g = m_targetGraphic.Get();
    if (!g || m_transition != SelectableTransition::ColorTint) return;
    Color c = m_colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = m_colors.normalColor; break;
        case SelectionState::Highlighted: c = m_colors.highlightedColor; break;
        case SelectionState::Pressed: c = m_colors.pressedColor; break;
        case SelectionState::Disabled: c = m_colors.disabledColor; break;
    }
    const float k = m_colors.colorMultiplier;
    // The multiplier scales alpha too, and each channel stops at 1: with 1.5, 0.4 becomes 0.6 and
    // 0.8 becomes 1.
    c = {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), std::min(1.0f, c.a * k)};
    g->CrossFadeColor(c, instant ? 0 : m_colors.fadeDuration);
}

}  // namespace rt

RT_REGISTER_ENUM(rt::SelectableTransition, "rt.SelectableTransition") {
    type.Value("None", rt::SelectableTransition::None).Value("ColorTint", rt::SelectableTransition::ColorTint);
}
RT_REGISTER_TYPE(rt::ColorBlock, "rt.ColorBlock") {
    type.Field("normalColor", &rt::ColorBlock::normalColor);
    type.Field("highlightedColor", &rt::ColorBlock::highlightedColor);
    type.Field("pressedColor", &rt::ColorBlock::pressedColor);
    type.Field("disabledColor", &rt::ColorBlock::disabledColor);
    type.Field("colorMultiplier", &rt::ColorBlock::colorMultiplier);
    type.Field("fadeDuration", &rt::ColorBlock::fadeDuration);
}
RT_REGISTER_TYPE(rt::Selectable, "rt.Selectable") {
    type.Field("m_interactable", &rt::Selectable::m_interactable);
    type.Field("m_targetGraphic", &rt::Selectable::m_targetGraphic);
    type.Field("m_transition", &rt::Selectable::m_transition);
    type.Field("m_colors", &rt::Selectable::m_colors);
    // Goes through ApplyState, so the tint follows; writing the m_interactable field alone does
    // not refresh it.
    type.Operation("SetInteractable", &rt::Selectable::SetInteractable);
}
