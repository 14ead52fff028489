#pragma once
#include <functional>
#include <string_view>

namespace Kestu::UI {

// Interface sounds of screens and widgets, by name through the sound manager. A scene without a
// sound manager (a tool, the gallery) stays silent; tests listen to what would play.
class UISound {
public:
    static void Play(std::string_view name);
    using Listener = std::function<void(std::string_view name)>;
    // Hears every name played (null to stop); answers the previous listener.
    static Listener SetListener(Listener listener);
};

}  // namespace Kestu::UI
