#pragma once
// The shipped start-up scene, built headless: its managers become the registered instances, and
// its controller has run its first frame (the tables are prepared, the loading routine waits).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/log.h"
#include "runtime/audio/audio_assets.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/core/engine.h"
#include "runtime/core/paths.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "support/harness.h"

namespace testing_support {

struct StartupScene {
    // The harness puts the previous store back after the managers are gone.
    Harness h;
    explicit StartupScene(std::unique_ptr<rt::SettingsStore> s = std::make_unique<rt::SettingsStore>()) {
        rt::SettingsStore::SetCurrent(std::move(s));
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Templates::ClearCache();
        // The scene names its sounds and its logo art by path.
        rt::AudioAssets::Install();
        rt::SpriteAssets::InstallTemplateLoader();
        rt::Templates::RegisterScene(h.Engine(), "Startup", "Scenes/Startup");
        loaded = h.Engine().LoadScene("Startup");
        h.Step(2);
    }
    StartupScene(const StartupScene&) = delete;
    StartupScene& operator=(const StartupScene&) = delete;

    bool loaded = false;
};

}  // namespace testing_support
