#pragma once
#include <string>

#include "framework/ui/widgets/button_executor.h"

namespace Kestu::UI::Helper {

// Opens a web address in the browser when its button is clicked: m_iosUrl on iOS, m_androidUrl
// everywhere else.
class ButtonOpenUrl : public ButtonExecutor {
public:
    RT_COMPONENT(ButtonOpenUrl);

    std::string m_androidUrl;
    std::string m_iosUrl;

    const std::string& URL() const;
    void OnButtonClick() override;
};

}  // namespace Kestu::UI::Helper
