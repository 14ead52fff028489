/*
 * Finds the button on its own object in Start and forwards clicks to OnButtonClick while the
 * component exists and is active and enabled. Clicks before Start are not forwarded.
 */
#include "framework/ui/widgets/button_executor.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"

namespace Kestu::UI::Helper {

void ButtonExecutor::Start() {
    button = gameObject().GetComponent<rt::Button>();
    rt::Ref<ButtonExecutor> self(this);
    if (rt::Button* b = button.Get())
        b->OnClick().AddListener([self] {
            if (ButtonExecutor* e = self.Get(); e && e->IsActiveAndEnabled()) e->OnButtonClick();
        });
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ButtonExecutor, "Kestu.UI.Helper.ButtonExecutor") {
    type.Operation("OnButtonClick", &Kestu::UI::Helper::ButtonExecutor::OnButtonClick);
}
