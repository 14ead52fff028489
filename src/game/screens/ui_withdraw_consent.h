#pragma once
#include "framework/ui/ui_layer.h"

namespace Combyx {

// Asks before consent to the terms is withdrawn. Argument: {the withdraw callback}, or set
// OnWithdrawCallback on the opened screen.
class UIWithdrawConsent : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIWithdrawConsent);

    Kestu::Callback OnWithdrawCallback;

    void OnOpen() override;
    void OnWithdraw();
};

}  // namespace Combyx
