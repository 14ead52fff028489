#pragma once
#include "framework/ui/widgets/button_executor.h"
#include "runtime/render/sprite.h"
#include "runtime/template/asset_ref.h"

namespace Kestu::UI::Helper {

// A button that flips between two pictures on every click (the image on its object shows `on`
// or `off`).
class ToggleButtonExecutor : public ButtonExecutor {
public:
    RT_COMPONENT(ToggleButtonExecutor);

    bool isOn = false;
    rt::AssetRef<rt::Sprite> on;
    rt::AssetRef<rt::Sprite> off;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) {
        isOn = value;
        UpdateButtons();
    }
    void OnButtonClick() override;
    void UpdateButtons();
};

}  // namespace Kestu::UI::Helper
