#pragma once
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
};

}  // namespace Combyx
