#pragma once
#include "framework/ui/ui_layer.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace Combyx {

// The terms for players in the European Union. The confirm button, enabled only while the allow
// toggle is on, closes it; whoever opened it stores the agreement on close. The template turns
// back-key closing off, so no other way out records consent.
class UIEUStipulation : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIEUStipulation);

    static constexpr const char* ACCEPT_ID = "I ACCEPT";
    static constexpr const char* ACCEPTED_ID = "ACCEPTED";

    rt::Text* m_allowText = nullptr;
    rt::Button* m_confirmButton = nullptr;

    void OnOpen() override;
    void OnToggleAllow(bool isOn);
    void CheckAllowed();
    void OnConfirm();
    void OnPrivacyPolicy();
    void OnTermsOfService();

    bool IsAllowed() const { return m_isAllowed; }

private:
    bool m_isAllowed = false;
};

}  // namespace Combyx
