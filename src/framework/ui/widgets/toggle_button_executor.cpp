/*
 * A click flips isOn and then puts the matching sprite on the image of the same object. SetIsOn
 * ends in the same UpdateButtons, but writing isOn directly does not refresh the picture.
 */
#include "framework/ui/widgets/toggle_button_executor.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI::Helper {

void ToggleButtonExecutor::OnButtonClick() {
    isOn = !isOn;
    UpdateButtons();
}

void ToggleButtonExecutor::UpdateButtons() {
    rt::UiImage* image = gameObject().GetComponent<rt::UiImage>();
    // Without an image the state still changes; there is just nothing to draw it on.
    if (!image) return;
    const rt::AssetRef<rt::Sprite>& picture = isOn ? on : off;
    image->SetSprite(picture.Shared(), picture.Path());
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ToggleButtonExecutor, "Kestu.UI.Helper.ToggleButtonExecutor") {
    using T = Kestu::UI::Helper::ToggleButtonExecutor;
    type.Base<Kestu::UI::Helper::ButtonExecutor>();
    type.Field("isOn", &T::isOn);
    type.Field("on", &T::on);
    type.Field("off", &T::off);
}
