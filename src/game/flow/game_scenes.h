#pragma once
#include <functional>
#include <string_view>

namespace rt {
class Engine;
}

namespace Combyx {

// The game's two scenes: the start-up scene the program opens, and the main scene it loads.
struct GameScenes {
    static constexpr std::string_view STARTUP = "Startup";
    static constexpr std::string_view MAIN = "MainScene";

    // Registers both with the engine under their names (templates "Scenes/<name>"), and the
    // loader of the sound clips they name.
    static void Register(rt::Engine& engine);

    // The start-up takes this long by design: the waits of the start-up scene (1.5 s to the
    // managers, the 1 s fade from black inside it; 0.5 s of the bar, its 0.3 s growth inside it;
    // 1 s at full; 1 s to black) and the main scene's fade in of 1 s with the fade cover's settle
    // of 0.05 s (UIManager::FADE_SETTLE) before the intro takes input. Waits for the end of a
    // frame, the frames of the load and the frames in which waits end are not in it.
    static constexpr float DESIGNED_STARTUP_SECONDS = 5.05f;
    // Called once, when the intro screen first takes input (the main scene's fade is over).
    static void SetIntroReadyCallback(std::function<void()> callback);
    static void NotifyIntroReady();

private:
    static inline std::function<void()> s_introReady;
};

}  // namespace Combyx
