/*
 * Sets the button's own flag first, then passes the same state to the icons and labels found below
 * it, each of which starts its own colour fade. A null button is ignored.
 */
#include "framework/ui/widgets/button_ext.h"

#include "framework/ui/widgets/button_icon.h"
#include "framework/ui/widgets/button_text.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"

namespace Kestu::UI::Helper {

void ButtonExt::SetInteractable(rt::Button* button, bool interactable) {
    if (!button) return;
    button->SetInteractable(interactable);
    for (ButtonIcon* icon : button->gameObject().GetComponentsInChildren<ButtonIcon>(true))
        icon->SetInteractable(button, interactable);
    for (ButtonText* text : button->gameObject().GetComponentsInChildren<ButtonText>(true))
        text->SetInteractable(button, interactable);
}

}  // namespace Kestu::UI::Helper
