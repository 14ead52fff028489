#include "game/screens/ui_withdraw_consent.h"

namespace Combyx {

void UIWithdrawConsent::OnOpen() {
    UILayer::OnOpen();
    if (Kestu::Callback cb = Arguments()[0].AsCallback()) OnWithdrawCallback = std::move(cb);
}

void UIWithdrawConsent::OnWithdraw() {
    if (IsClosing()) return;
    // Taken out first: the callback may open a screen that closes this one.
    if (Kestu::Callback cb = std::exchange(OnWithdrawCallback, nullptr)) cb();
    Close();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIWithdrawConsent, "Combyx.UIWithdrawConsent") {
    type.Base<Kestu::UI::UILayer>();
    type.Operation("OnWithdraw", &Combyx::UIWithdrawConsent::OnWithdraw);
}
