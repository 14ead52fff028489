/*
 * Holds a terms screen shut until its toggle is on. Each toggle change sets m_isAllowed, the
 * confirm button and the label together, and confirming closes the layer only while the flag is
 * set. The policy and terms buttons hand over to SystemConfigure and do nothing without it.
 */
#include "game/screens/ui_eu_stipulation.h"

#include "framework/core/system_configure.h"
#include "framework/tables/text_table.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"

namespace Combyx {

void UIEUStipulation::OnOpen() {
    UILayer::OnOpen();
    // A previous opening may have left the flag set; consent has to be given anew each time.
    m_isAllowed = false;
    if (m_confirmButton) m_confirmButton->SetInteractable(false);
    CheckAllowed();
}

void UIEUStipulation::OnToggleAllow(bool isOn) {
    m_isAllowed = isOn;
    if (m_confirmButton) m_confirmButton->SetInteractable(isOn);
    CheckAllowed();
}

void UIEUStipulation::CheckAllowed() {
    if (m_allowText) m_allowText->SetText(Kestu::Table::TextTable::Localize(m_isAllowed ? ACCEPTED_ID : ACCEPT_ID));
}

void UIEUStipulation::OnConfirm() {
    // UIIntro stores the agreement when this layer closes, so the flag is tested here as well as
    // through the button's state.
    if (m_isAllowed) Close();
}

void UIEUStipulation::OnPrivacyPolicy() {
    if (Kestu::Sys::SystemConfigure::IsValidInstance()) Kestu::Sys::SystemConfigure::Instance()->OpenPrivacyPolicyPage();
}

void UIEUStipulation::OnTermsOfService() {
    if (Kestu::Sys::SystemConfigure::IsValidInstance()) Kestu::Sys::SystemConfigure::Instance()->OpenTermsOfServicePage();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIEUStipulation, "Combyx.UIEUStipulation") {
    using U = Combyx::UIEUStipulation;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_allowText", &U::m_allowText);
    type.Field("m_confirmButton", &U::m_confirmButton);
    type.Operation("OnToggleAllow", &U::OnToggleAllow);
    type.Operation("OnConfirm", &U::OnConfirm);
    type.Operation("OnPrivacyPolicy", &U::OnPrivacyPolicy);
    type.Operation("OnTermsOfService", &U::OnTermsOfService);
}
