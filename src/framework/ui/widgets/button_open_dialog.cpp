/*
 * Turns a click into a request to the UI manager to open the screen named in the registered
 * m_dialogName field; an empty name logs a warning and opens nothing.
 */
#include "framework/ui/widgets/button_open_dialog.h"

#include "framework/core/log.h"
#include "framework/ui/ui_manager.h"

namespace Kestu::UI::Helper {

void ButtonOpenDialog::OnButtonClick() {
    if (m_dialogName.empty()) {
        Log::Warning("Target dialog name not specified.");
        return;
    }
    UIManager::Instance()->Open(m_dialogName, {});
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ButtonOpenDialog, "Kestu.UI.Helper.ButtonOpenDialog") {
    type.Base<Kestu::UI::Helper::ButtonExecutor>();
    type.Field("m_dialogName", &Kestu::UI::Helper::ButtonOpenDialog::m_dialogName);
}
