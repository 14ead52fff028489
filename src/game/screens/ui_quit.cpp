/*
 * Forwards the quit dialog's buttons: one opens the more-games page when a system configuration
 * exists, the other quits with no further question.
 */
#include "game/screens/ui_quit.h"

#include "framework/core/scene.h"
#include "framework/core/system_configure.h"

namespace Combyx {

void UIQuit::OnMoreGames() {
    if (auto* config = Kestu::Sys::SystemConfigure::Instance()) config->OpenMoreGames();
}

void UIQuit::OnQuit() { Kestu::Scene::Quit(); }

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIQuit, "Combyx.UIQuit") {
    type.Base<Kestu::UI::UILayer>();
    type.Operation("OnMoreGames", &Combyx::UIQuit::OnMoreGames);
    type.Operation("OnQuit", &Combyx::UIQuit::OnQuit);
}
