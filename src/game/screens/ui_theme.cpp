/*
 * Runs a popup that picks a colour theme and switches daylight. Awake records the authored angle
 * of each arm; OnOpen swings the arms from zero to those angles, then gathers and tints the
 * swatches. A swatch's change passes through OnToggleColor to Pick, which stores the index in
 * m_theme and closes, and OnClose hands it to ThemeManager. m_initialized is false while OnOpen
 * sets up, so toggles switched by code are not taken for picks.
 */
#include "game/screens/ui_theme.h"

#include <algorithm>
#include <charconv>

#include "framework/core/options.h"
#include "framework/ui/theme_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/transform.h"
#include "runtime/text/culture.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"

namespace Combyx {
namespace {
// Authored -30° reads back as 330°: keep each angle within a half turn so the arm turns the
// short way from zero.
glm::vec3 HalfTurn(glm::vec3 degrees) {
    // Each angle ends above -180 and at most 180: 270 becomes -90, and -180 becomes 180.
    for (int i = 0; i < 3; ++i) {
        float& a = degrees[i];
        while (a > 180.0f) a -= 360.0f;
        while (a <= -180.0f) a += 360.0f;
    }
    return degrees;
}
}  // namespace

void UITheme::Awake() {
    UILayer::Awake();
    m_anchorEulerAngles.clear();
    // A null arm still gets an entry, because OnOpen reads this list with the index of
    // m_colorAnchors.
    for (rt::Transform* arm : m_colorAnchors) m_anchorEulerAngles.push_back(arm ? HalfTurn(arm->LocalEulerAngles()) : glm::vec3(0));
    // m_initialized is still false here, so a change reported by this call is ignored in
    // OnToggleLight.
    if (m_lightToggle) m_lightToggle->SetIsOn(Kestu::Options::IsDaylight());
}

void UITheme::CollectSwatches() {
    m_swatches.clear();
    if (!m_colorToggleGroup) return;
    for (rt::Toggle* t : m_colorToggleGroup->gameObject().GetComponentsInChildren<rt::Toggle>())
        if (t->gameObject().ActiveInHierarchy()) m_swatches.push_back(t);
    const rt::Culture& culture = rt::Culture::Current();
    // The order decides the tint: OnOpen gives position k the main colour of theme k.
    std::stable_sort(m_swatches.begin(), m_swatches.end(), [&](rt::Toggle* a, rt::Toggle* b) {
        return culture.Compare(a->gameObject().Name(), b->gameObject().Name()) < 0;
    });
    for (rt::Toggle* t : m_swatches) {
        // This runs at each opening. Without the check a reopened popup would add a second
        // listener, and one tap would report twice.
        if (std::find(m_subscribed.begin(), m_subscribed.end(), t) != m_subscribed.end()) continue;
        m_subscribed.push_back(t);
        t->OnValueChanged().AddListener([this, t](bool) { OnToggleColor(t); });
    }
}

void UITheme::OnOpen() {
    m_initialized = false;
    UILayer::OnOpen();
    for (size_t i = 0; i < m_colorAnchors.size(); ++i) {
        rt::Transform* arm = m_colorAnchors[i];
        if (!arm) continue;
        // A swing left over from an earlier opening or closing would compete with the new one for
        // the same angle.
        rt::Tweens::KillAll(*arm);
        arm->SetLocalEulerAngles(glm::vec3(0));
        rt::Tweens::LocalRotate(*arm, m_anchorEulerAngles[i], ARM_SECONDS).SetEase(rt::Ease::OutBack).SetRealTime();
    }
    CollectSwatches();
    auto* themes = Kestu::UI::ThemeManager::IsValidInstance() ? Kestu::UI::ThemeManager::Instance() : nullptr;
    for (size_t k = 0; k < m_swatches.size(); ++k)
        if (rt::Graphic* g = m_swatches[k]->TargetGraphic(); g && themes) g->SetColor(themes->GetMainColor(static_cast<int32_t>(k)));
    // An index below zero or past the last swatch switches nothing on.
    if (themes && themes->CurrentIndex() >= 0 && static_cast<size_t>(themes->CurrentIndex()) < m_swatches.size())
        m_swatches[static_cast<size_t>(themes->CurrentIndex())]->SetIsOn(true);
    m_theme = -1;
    m_initialized = true;
}

void UITheme::OnToggleColor(rt::Toggle* toggle) {
    if (!toggle) return;
    // A pick turns the old swatch off before the new one reports: only an off swatch with none
    // on is a pick (the one already on, tapped again).
    if (!toggle->IsOn() && m_colorToggleGroup && m_colorToggleGroup->AnyTogglesOn()) return;
    Pick(toggle->gameObject().Name());
}

void UITheme::OnToggleColorName(const std::string& name) { Pick(name); }

void UITheme::Pick(const std::string& name) {
    if (!m_initialized || IsClosing()) return;
    int index = -1;
    // The whole name must be a number: "3" gives 3, while "3a", an empty name and "-1" are refused
    // and leave the popup open.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (ec != std::errc() || end != name.data() + name.size() || index < 0) return;
    m_theme = index;
    Close();
}

void UITheme::OnToggleLight(bool isOn) {
    if (!m_initialized) return;
    // Stored before the broadcast, so a listener that reads the option gets the new value.
    Kestu::Options::SetIsDaylight(isOn);
    rt::Messenger::Broadcast(Kestu::UI::ThemeManager::LIGHT_ON_UPDATED);
}

void UITheme::Close() {
    // A second call would kill the closing swing and start it again.
    if (IsClosing()) return;
    for (rt::Transform* arm : m_colorAnchors) {
        if (!arm) continue;
        rt::Tweens::KillAll(*arm);
        rt::Tweens::LocalRotate(*arm, glm::vec3(0), ARM_SECONDS).SetRealTime();
    }
    UILayer::Close();
}

void UITheme::OnClose() {
    // -1 means the popup closed without a pick, and the current theme stays. The reset keeps a
    // pick from being applied twice.
    if (m_theme >= 0) {
        if (Kestu::UI::ThemeManager::IsValidInstance()) Kestu::UI::ThemeManager::Instance()->Set(m_theme);
        m_theme = -1;
    }
    UILayer::OnClose();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UITheme, "Combyx.UITheme") {
    using U = Combyx::UITheme;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_colorToggleGroup", &U::m_colorToggleGroup);
    type.Field("m_colorAnchors", &U::m_colorAnchors);
    type.Field("m_lightToggle", &U::m_lightToggle);
    type.Operation("OnToggleColorName", &U::OnToggleColorName);
    type.Operation("OnToggleLight", &U::OnToggleLight);
}
