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
    rt::Messenger::AddListener(ThemeManager::ON_UPDATED, [this] { Apply(); }, this);
    rt::Messenger::AddListener(ThemeManager::LIGHT_ON_UPDATED, [this] { Apply(); }, this);
    Apply();
}

void ThemeApplyer::OnDisable() {
    rt::Messenger::RemoveAllOf(this);
    // A half-done recolouring would leave the graphic between two themes until the next change.
    m_tween.Kill(true);
}

void ThemeApplyer::Apply() {
    rt::Graphic* graphic = m_target.Get();
    if (!graphic || !ThemeManager::IsValidInstance()) return;
    const bool daylight = !m_followDaylight || Options::IsDaylight();
    rt::Color c = ThemeManager::Instance()->GetNamedColor(m_colorName, daylight);
    c.a = m_alpha;
    m_tween.Kill();
    m_tween = rt::Tweens::To<rt::Color>(
                  graphic, [graphic] { return graphic->GetColor(); }, [graphic](const rt::Color& v) { graphic->SetColor(v); },
                  c, APPLY_SECONDS)
                  .SetRealTime();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ThemeApplyer, "Kestu.UI.ThemeApplyer") {
    type.Field("m_colorName", &Kestu::UI::ThemeApplyer::m_colorName);
    type.Field("m_followDaylight", &Kestu::UI::ThemeApplyer::m_followDaylight);
    type.Operation("Apply", &Kestu::UI::ThemeApplyer::Apply);
}
