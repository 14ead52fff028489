/*
 * Routes the indicator and message box calls to installed hooks first, then to the UI manager if
 * one exists. The hooks are one shared set, and each is checked on its own, so an empty one falls
 * through to the UI manager.
 */
#include "framework/services/service_ui.h"

#include <memory>
#include <utility>

#include "framework/core/log.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"

namespace Kestu {
namespace {
struct Hooks {
    std::function<void()> show, hide;
    ServiceUI::MessageBox message;
};
Hooks& H() {
    static Hooks h;
    return h;
}
}  // namespace

void ServiceUI::ShowIndicator() {
    if (H().show) H().show();
    else if (UI::UIManager::IsValidInstance()) UI::UIManager::Instance()->ShowProgress(true, false);
}

void ServiceUI::HideIndicator() {
    if (H().hide) H().hide();
    else if (UI::UIManager::IsValidInstance()) UI::UIManager::Instance()->ShowProgress(false, false);
}

void ServiceUI::ShowMessage(std::string_view captionKey, std::string_view messageKey, std::string_view buttonKey,
                            std::function<void()> onClosed) {
    if (H().message) {
        H().message(captionKey, messageKey, buttonKey, std::move(onClosed));
        return;
    }
    // Whichever way the box closes (its button, the back key), the caller hears of it once.
    if (UI::UIManager::IsValidInstance()) {
        auto once = std::make_shared<std::function<void()>>(std::move(onClosed));
        // The button and the box's closing callback both lead here. The caller's function is taken
        // out before it runs, so a second call, even one made from inside it, finds nothing.
        const auto fire = [once] {
            if (auto f = std::exchange(*once, nullptr)) f();
        };
        if (UI::UILayer* box = UI::UIManager::MessageBox(captionKey, messageKey, fire, buttonKey)) {
            box->OnClosedCallback = fire;
            return;
        }
        // No box came up, so the callback is taken back to run below; had fire already run, this
        // yields an empty one.
        onClosed = std::exchange(*once, nullptr);
    }
    Log::Warning("No message box for " + std::string(messageKey));
    if (onClosed) onClosed();
}

void ServiceUI::Install(std::function<void()> showIndicator, std::function<void()> hideIndicator, MessageBox message) {
    H() = {std::move(showIndicator), std::move(hideIndicator), std::move(message)};
}

void ServiceUI::Reset() { H() = {}; }

}  // namespace Kestu
