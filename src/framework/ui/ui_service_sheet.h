#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "framework/ui/ui_layer.h"
#include "runtime/core/ref.h"

namespace rt {
class Button;
class Text;
class UiImage;
}  // namespace rt

namespace Kestu::UI {

// The desktop's stand-in for a service's own screen ("ServiceSheet"): an ad, the store's purchase
// sheet, the game service's sign-in and board, the share sheet. A caption, a text, an optional
// picture, an optional countdown and one or two buttons; it answers once, however it closes.
class UIServiceSheet : public UILayer {
public:
    RT_COMPONENT(UIServiceSheet);

    // What a sheet shows; passed as the record of its only argument.
    struct Request {
        std::string caption;   // text ids, or ready texts where the sheet shows data
        std::string body;
        std::string confirm;   // first button; empty for none
        std::string cancel;    // second button (closes); empty for none
        float countdown = 0;   // seconds of real time before the answer turns true (rewarded ads)
        std::filesystem::path picture;
        // True for the first button, or for a countdown run to its end; false otherwise.
        std::function<void(bool)> onAnswer;
    };

    rt::Ref<rt::Text> m_captionText;
    rt::Ref<rt::Text> m_bodyText;
    rt::Ref<rt::Text> m_countdownText;
    rt::Ref<rt::UiImage> m_picture;
    rt::Ref<rt::Button> m_confirmButton;
    rt::Ref<rt::Text> m_confirmText;
    rt::Ref<rt::Button> m_cancelButton;
    rt::Ref<rt::Text> m_cancelText;

    void OnOpen() override;
    void OnClose() override;
    void OnConfirm();
    void OnCancel();
    float Remaining() const { return m_remaining; }

    // Opens the sheet through the UI manager; without one the answer is given at once (false, or
    // true for a request without a cancel button).
    static void Show(Request request);
    // Hooks the desktop stand-ins' sheets to this screen and the banner strip.
    static void InstallDesktopSheets();

protected:
    void Update() override;

private:
    void Answer(bool result);
    std::function<void(bool)> m_onAnswer;
    float m_remaining = 0;
    bool m_countdown = false;
    bool m_earned = false;
};

}  // namespace Kestu::UI
