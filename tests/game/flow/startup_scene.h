#pragma once
// The shipped start-up scene, built headless: its managers become the registered instances, and
// its controller has run its first frame (the tables are prepared, the loading routine waits).
#include <memory>
#include <string>

#include "framework/core/log.h"
#include "runtime/audio/audio_assets.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/core/engine.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "support/harness.h"

namespace testing_support {

struct StartupScene {
    // Declared first so the store outlives the managers' destruction.
    struct StoreGuard {
        explicit StoreGuard(std::unique_ptr<rt::SettingsStore> store) { rt::SettingsStore::SetCurrent(std::move(store)); }
        ~StoreGuard() { rt::SettingsStore::SetCurrent(nullptr); }
    } store;
    Harness h;
    explicit StartupScene(std::unique_ptr<rt::SettingsStore> s = std::make_unique<rt::SettingsStore>()) : store(std::move(s)) {
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Templates::ClearCache();
        // The scene names its sounds and its logo art by path.
        rt::AudioAssets::Install();
        rt::SpriteAssets::InstallTemplateLoader();
        rt::Templates::RegisterScene(h.Engine(), "Startup", "Scenes/Startup");
        loaded = h.Engine().LoadScene("Startup");
        h.Step(2);
    }
    // The system configuration sets the log level when it wakes; later tests expect every line.
    ~StartupScene() {
        rt::Templates::ClearCache();
        Kestu::Log::SetLevel(logLevel);
    }
    StartupScene(const StartupScene&) = delete;
    StartupScene& operator=(const StartupScene&) = delete;

    bool loaded = false;
    Kestu::Log::Level logLevel = Kestu::Log::GetLevel();
};

}  // namespace testing_support
