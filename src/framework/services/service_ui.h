#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Kestu {

// What the services show the player: the progress indicator and a one-button message box by text
// keys, through the UI manager; tests may install their own. Without either, a message box is
// logged and counts as closed at once so that nothing waits on it.
class ServiceUI {
public:
    using MessageBox = std::function<void(std::string_view captionKey, std::string_view messageKey,
                                          std::string_view buttonKey, std::function<void()> onClosed)>;

    static void ShowIndicator();
    static void HideIndicator();
    // onClosed runs once, whichever way the box closes.
    static void ShowMessage(std::string_view captionKey, std::string_view messageKey, std::string_view buttonKey,
                            std::function<void()> onClosed);

    static void Install(std::function<void()> showIndicator, std::function<void()> hideIndicator, MessageBox message);
    static void Reset();
};

}  // namespace Kestu
