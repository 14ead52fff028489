/*
 * Holds a graphic's colour and tint, and marks the UI as changed when either is set or fades. A
 * timed fade puts the graphic in a shared list, which AdvanceFades steps once per call and prunes
 * of finished or destroyed entries. DrawColor multiplies colour and tint, so a fade leaves the set
 * colour untouched.
 */
#include "runtime/ui/graphic.h"

#include <algorithm>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/wake.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

namespace {
std::vector<Ref<Graphic>>& FadingList() {
    static std::vector<Ref<Graphic>> list;
    return list;
}
}  // namespace

void Graphic::AdvanceFades(float dt) {
    auto& list = FadingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (Graphic* g = list[i].Get()) g->AdvanceFade(dt);
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Graphic>& r) { return !r || !r->Fading(); }),
               list.end());
    // Asks for another frame while a fade is still running, as the next step depends on one.
    if (!list.empty()) Wake::NextFrame();
}

// Setting what is already there changes nothing on screen: the canvases keep their lists (a board
// re-setting its pieces' opacity on every pointer move rebuilt them each dragged frame).
void Graphic::SetColor(const Color& c) {
    if (m_color == c) return;
    m_color = c;
    Changed();
}

void Graphic::SetAlpha(float a) {
    if (m_color.a == a) return;
    m_color.a = a;
    Changed();
}

void Graphic::SetRaycastTarget(bool on) {
    m_raycastTarget = on;
    Changed();
}

void Graphic::CrossFadeColor(const Color& tint, float seconds) {
    if (seconds <= 0) {
        m_tint = tint;
        m_fadeLeft = 0;
    } else {
        // Starts from the tint shown now, so interrupting a fade causes no jump.
        m_fadeFrom = m_tint;
        m_fadeTo = tint;
        if (m_fadeLeft <= 0) FadingList().emplace_back(this);
        m_fadeLength = m_fadeLeft = seconds;
    }
    Changed();
}

void Graphic::CrossFadeAlpha(float alpha, float seconds) {
    // During a fade the pending target supplies red, green and blue. Taking the current tint
    // instead would stop a colour fade halfway. The new duration then applies to all four
    // channels.
    Color c = m_fadeLeft > 0 ? m_fadeTo : m_tint;
    c.a = alpha;
    CrossFadeColor(c, seconds);
}

void Graphic::AdvanceFade(float dt) {
    if (m_fadeLeft <= 0) return;
    m_fadeLeft = std::max(0.0f, m_fadeLeft - dt);
    // The length is above zero here, since only a positive duration sets m_fadeLeft. With a length
    // of 0.5 and a first step of 0.1, 0.4 is left and t is 0.2; the clamp above makes the last
    // step land on t = 1.
    const float t = 1.0f - m_fadeLeft / m_fadeLength;
    m_tint = {m_fadeFrom.r + (m_fadeTo.r - m_fadeFrom.r) * t, m_fadeFrom.g + (m_fadeTo.g - m_fadeFrom.g) * t,
              m_fadeFrom.b + (m_fadeTo.b - m_fadeFrom.b) * t, m_fadeFrom.a + (m_fadeTo.a - m_fadeFrom.a) * t};
    Changed();
}

Color Graphic::DrawColor() const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
}

RectTransform& Graphic::rectTransform() const { return *gameObject().UseTransform<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Awake() { gameObject().UseTransform<RectTransform>(); }
// Touch marks the rectangles from here upwards and returns the new change version, kept as this
// graphic's stamp.
void Graphic::Changed() { m_changedAt = UiChanges::Touch(transform()); }

void Graphic::OnEnable() { Changed(); }
void Graphic::OnDisable() { Changed(); }
void Graphic::OnDestroy() { Changed(); }

}  // namespace rt

RT_REGISTER_TYPE(rt::Graphic, "rt.Graphic") {
    type.Field("m_color", &rt::Graphic::m_color);
    type.Field("m_raycastTarget", &rt::Graphic::m_raycastTarget);
    type.Operation("SetAlpha", &rt::Graphic::SetAlpha);
}
