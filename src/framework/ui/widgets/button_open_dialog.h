#pragma once
#include <string>

#include "framework/ui/widgets/button_executor.h"

namespace Kestu::UI::Helper {

// Opens the screen m_dialogName, with no arguments, when its button is clicked.
class ButtonOpenDialog : public ButtonExecutor {
public:
    RT_COMPONENT(ButtonOpenDialog);

    std::string m_dialogName;

    void OnButtonClick() override;
};

}  // namespace Kestu::UI::Helper
