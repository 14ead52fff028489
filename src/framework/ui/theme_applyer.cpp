/*
 * Keeps a graphic in step with the current theme by listening for theme and day/night broadcasts
 * while enabled. Awake stores the graphic and its authored opacity, OnEnable sets the colour at
 * once, and each later broadcast runs Apply, which tweens to the colour that Wanted works out.
 */
#include "framework/ui/theme_applyer.h"

#include "framework/core/options.h"
#include "framework/ui/theme_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/tween/tweens.h"

namespace Kestu::UI {

void ThemeApplyer::Awake() {
    m_target = gameObject().GetComponent<rt::Graphic>();
    if (m_target) m_alpha = m_target->Alpha();
}

void ThemeApplyer::OnEnable() {
    // Passing this as the owner lets OnDisable remove both listeners with one RemoveAllOf call.
    rt::Messenger::AddListener(ThemeManager::ON_UPDATED, [this] { Apply(); }, this);
    rt::Messenger::AddListener(ThemeManager::LIGHT_ON_UPDATED, [this] { Apply(); }, this);
    // A tween still running would overwrite the colour set on the next line.
    m_tween.Kill();
    if (rt::Graphic* graphic = m_target.Get(); graphic && ThemeManager::IsValidInstance()) graphic->SetColor(Wanted());
}

void ThemeApplyer::OnDisable() {
    rt::Messenger::RemoveAllOf(this);
    // A half-done recolouring would leave the graphic between two themes until the next change.
    m_tween.Kill(true);
}

// Callers must first check that the target and the theme manager exist, since both are used here
// unchecked.
rt::Color ThemeApplyer::Wanted() const {
    const bool daylight = !m_followDaylight || Options::IsDaylight();
    rt::Color c = ThemeManager::Instance()->GetNamedColor(m_colorName, daylight);
    // Multiplying the opacity stored in Awake keeps repeated changes from compounding: 0.5
    // authored and 0.4 from the theme give 0.2 every time.
    c.a = m_useThemeAlpha ? m_alpha * c.a : m_target->Alpha();
    return c;
}

void ThemeApplyer::Apply() {
    rt::Graphic* graphic = m_target.Get();
    if (!graphic || !ThemeManager::IsValidInstance()) return;
    const rt::Color c = Wanted();
    const bool ownAlpha = m_useThemeAlpha;
    m_tween.Kill();
    m_tween = rt::Tweens::To<rt::Color>(
                  graphic, [graphic] { return graphic->GetColor(); },
                  [graphic, ownAlpha](const rt::Color& v) {
                      // Without theme opacity, the graphic's present alpha is read at every step,
                      // so a fade running at the same time is not undone.
                      graphic->SetColor({v.r, v.g, v.b, ownAlpha ? v.a : graphic->Alpha()});
                  },
                  c, APPLY_SECONDS)
                  .SetRealTime();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ThemeApplyer, "Kestu.UI.ThemeApplyer") {
    type.Field("m_colorName", &Kestu::UI::ThemeApplyer::m_colorName);
    type.Field("m_followDaylight", &Kestu::UI::ThemeApplyer::m_followDaylight);
    type.Field("m_useThemeAlpha", &Kestu::UI::ThemeApplyer::m_useThemeAlpha);
    type.Operation("Apply", &Kestu::UI::ThemeApplyer::Apply);
}
