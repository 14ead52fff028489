#pragma once

namespace rt {
class Button;
}

namespace Kestu::UI::Helper {

// Switching a button on and off together with the icons and labels under it.
class ButtonExt {
public:
    // Sets the button's interactable flag and greys (or restores) every ButtonIcon and ButtonText
    // under it.
    static void SetInteractable(rt::Button* button, bool interactable);
};

}  // namespace Kestu::UI::Helper
