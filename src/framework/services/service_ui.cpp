#include "framework/services/service_ui.h"

#include "framework/core/log.h"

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
}

void ServiceUI::HideIndicator() {
    if (H().hide) H().hide();
}

void ServiceUI::ShowMessage(std::string_view captionKey, std::string_view messageKey, std::string_view buttonKey,
                            std::function<void()> onClosed) {
    if (H().message) {
        H().message(captionKey, messageKey, buttonKey, std::move(onClosed));
        return;
    }
    Log::Warning("No message box for " + std::string(messageKey));
    if (onClosed) onClosed();
}

void ServiceUI::Install(std::function<void()> showIndicator, std::function<void()> hideIndicator, MessageBox message) {
    H() = {std::move(showIndicator), std::move(hideIndicator), std::move(message)};
}

void ServiceUI::Reset() { H() = {}; }

}  // namespace Kestu
