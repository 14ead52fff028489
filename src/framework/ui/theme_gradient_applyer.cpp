/*
 * Recolours a vertical gradient's keys from a list of theme colour names, on being enabled and on
 * each theme or day/night broadcast. Apply takes a snapshot of the present keys, builds the target
 * keys from it and runs one tween that blends between the two sets.
 */
#include "framework/ui/theme_gradient_applyer.h"

#include "framework/core/options.h"
#include "framework/ui/theme_applyer.h"
#include "framework/ui/theme_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/tween/tweens.h"

namespace Kestu::UI {

void ThemeGradientApplyer::Awake() { m_target = gameObject().GetComponent<rt::VerticalGradient>(); }

void ThemeGradientApplyer::OnEnable() {
    rt::Messenger::AddListener(ThemeManager::ON_UPDATED, [this] { Apply(); }, this);
    rt::Messenger::AddListener(ThemeManager::LIGHT_ON_UPDATED, [this] { Apply(); }, this);
    // Enabling goes through the tween as well, so the gradient moves from its present colours to
    // the theme's over APPLY_SECONDS.
    Apply();
}

void ThemeGradientApplyer::OnDisable() {
    rt::Messenger::RemoveAllOf(this);
    // The listeners are gone by now, so the running recolouring is finished instead of being left
    // halfway.
    m_tween.Kill(true);
}

void ThemeGradientApplyer::Apply() {
    rt::VerticalGradient* gradient = m_target.Get();
    if (!gradient || !ThemeManager::IsValidInstance()) return;
    const bool daylight = !m_followDaylight || Options::IsDaylight();
    // If an earlier recolouring is still under way, this picks up its half-blended colours, and
    // the new one continues from there without a jump.
    const std::vector<rt::VerticalGradient::ColorKey> from = gradient->ColorKeys();
    // Starting from a copy leaves keys without a name unchanged, along with whatever else a key
    // holds besides its colour.
    std::vector<rt::VerticalGradient::ColorKey> to = from;
    // Stops at the shorter list, so surplus names are ignored.
    for (size_t i = 0; i < to.size() && i < m_colorNames.size(); ++i) {
        const rt::Color c = ThemeManager::Instance()->GetNamedColor(m_colorNames[i], daylight);
        to[i].color = {c.r, c.g, c.b, from[i].color.a};
    }
    // Two tweens writing the same keys would overwrite each other's colours.
    m_tween.Kill();
    // One progress value drives every key, so the keys move together.
    m_tween = rt::Tweens::To<float>(
                  gradient, [] { return 0.0f; },
                  [gradient, from, to](float t) {
                      // Each step blends between the two fixed snapshots, not from the last
                      // result: a red of 0.2 going to 0.6 is 0.3 at t = 0.25.
                      std::vector<rt::VerticalGradient::ColorKey> keys = to;
                      for (size_t i = 0; i < keys.size(); ++i) {
                          const rt::Color& a = from[i].color;
                          const rt::Color& b = to[i].color;
                          keys[i].color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                           a.a + (b.a - a.a) * t};
                      }
                      gradient->SetKeys(std::move(keys), gradient->AlphaKeys());
                  },
                  1.0f, ThemeApplyer::APPLY_SECONDS)
                  .SetRealTime();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ThemeGradientApplyer, "Kestu.UI.ThemeGradientApplyer") {
    type.Field("m_colorNames", &Kestu::UI::ThemeGradientApplyer::m_colorNames);
    type.Field("m_followDaylight", &Kestu::UI::ThemeGradientApplyer::m_followDaylight);
    type.Operation("Apply", &Kestu::UI::ThemeGradientApplyer::Apply);
}
