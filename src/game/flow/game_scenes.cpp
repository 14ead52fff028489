#include "game/flow/game_scenes.h"

#include <string>

#include "runtime/audio/audio_assets.h"
#include "runtime/template/templates.h"

namespace Combyx {

void GameScenes::Register(rt::Engine& engine) {
    // The scenes' managers and sub-scenes name their music and sounds by path.
    rt::AudioAssets::Install();
    for (std::string_view name : {STARTUP, MAIN})
        rt::Templates::RegisterScene(engine, std::string(name), "Scenes/" + std::string(name));
}

void GameScenes::SetIntroReadyCallback(std::function<void()> callback) { s_introReady = std::move(callback); }

void GameScenes::NotifyIntroReady() {
    if (auto callback = std::move(s_introReady)) {
        s_introReady = nullptr;
        callback();
    }
}

}  // namespace Combyx
