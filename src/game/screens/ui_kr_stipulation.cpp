/*
 * Collects several agreements and acts once every toggle is on. Toggle changes and OnToggleName
 * both lead to OnToggle, which stores the agreement, locks the toggles and starts a delayed
 * message; confirming that message closes the layer. m_aggreed is never cleared here, so the
 * sequence runs once per instance.
 */
#include "game/screens/ui_kr_stipulation.h"

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/platform/device.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/text/culture.h"
#include "runtime/ui/toggle.h"

namespace Combyx {

void UIKRStipulation::Awake() {
    UILayer::Awake();
    for (rt::Toggle* t : m_toggles)
        if (t) t->OnValueChanged().AddListener([this, t](bool) { OnToggle(t); });
}

void UIKRStipulation::OnToggle(rt::Toggle* toggle) {
    // Switching a toggle off also notifies, but only one that is now on can complete the set.
    if (m_aggreed || !toggle || !toggle->IsOn()) return;
    for (rt::Toggle* t : m_toggles) {
        // Unset entries are skipped, so they don't hold back the agreement.
        if (t && !t->IsOn()) {
            Kestu::Log::Trace("Toggle is off - " + t->gameObject().Name());
            return;
        }
    }
    // Set before the toggles are touched, so a further notification returns at the top and no
    // second message is started.
    m_aggreed = true;
    for (rt::Toggle* t : m_toggles)
        if (t) t->SetInteractable(false);
    Kestu::Options::SetTermsAndPrivacyAgreed(true);
    StartRoutine(ShowMessageLater());
}

void UIKRStipulation::OnToggleName(const std::string& name) {
    // The first toggle with this name is used, and an unknown name does nothing. The toggle isn't
    // switched here; it must already be on to count.
    for (rt::Toggle* t : m_toggles)
        if (t && t->gameObject().Name() == name) return OnToggle(t);
}

rt::Routine UIKRStipulation::ShowMessageLater() {
    co_await rt::RealSeconds{MESSAGE_DELAY};
    ShowMessage();
}

std::string UIKRStipulation::AgreementText(rt::DateTime date) {
    const std::string longDate = rt::Culture::Current().LongDate(date);
    return Kestu::Table::TextTable::FormattedLocalize("agreed_terms", {longDate, std::string(Kestu::Sys::Device::ProductName())});
}

void UIKRStipulation::ShowMessage() {
    // The message box may outlast this layer, so its button goes through a Ref.
    rt::Ref<UIKRStipulation> self(this);
    Kestu::UI::UIManager::MessageBoxIndirect(Kestu::Table::TextTable::Localize("noti"), AgreementText(rt::Clock::Now()),
                                             [self] {
                                                 if (UIKRStipulation* s = self.Get()) s->Close();
                                             },
                                             Kestu::Table::TextTable::Localize("confirm"));
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIKRStipulation, "Combyx.UIKRStipulation") {
    using U = Combyx::UIKRStipulation;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_toggles", &U::m_toggles);
    type.Operation("OnToggleName", &U::OnToggleName);
}
