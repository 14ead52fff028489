/*
 * Gives each UI test a private copy of the UI templates in a temporary folder and a harness to run
 * them. SetUp prepares the folder and the process-wide settings, and TearDown puts them back;
 * Build is a separate step, so a test can write its own screens first. After Build, m_ui points to
 * the manager, and frames advance only when the test steps the harness. Names of played sounds are
 * gathered in m_sounds.
 */
#pragma once
// A UI canvas from the shipped manager template, with the shipped screens and widgets plus
// screens a test writes, on a headless 1080 × 1920 screen.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "framework/core/scene.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_sound.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/scene_camera.h"
#include "support/harness_ui.h"

namespace ui_test {

namespace fs = std::filesystem;

inline fs::path ShippedResources() { return fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources"; }

class UiTest : public ::testing::Test {
protected:
    // The process id and a counter make the folder name unique, so tests running side by side do
    // not share files. Working on a copy lets WriteScreen add or replace screens without touching
    // the assets. The data folder and sound listener found here are remembered for TearDown.
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_root = fs::temp_directory_path() /
                 ("combyx-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        m_h.emplace();
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Managers");
        fs::copy(ShippedResources() / "UI", m_root / "UI", fs::copy_options::recursive);
        fs::copy_file(ShippedResources() / "Managers/UIManager.json", m_root / "Managers/UIManager.json");
        rt::Templates::SetResourceRoot(m_root.string());
        rt::Templates::ClearCache();
        rt::Time::SetTimeScale(1);
        m_previousData = rt::Paths::PersistentDataFolder();
        m_previousListener = Kestu::UI::UISound::SetListener([this](std::string_view n) { m_sounds.emplace_back(n); });
    }
    // The harness goes first, while the test's folder and listener are still in place. The
    // listener must be replaced before the fixture dies, because it captures this. Deleting the
    // folder reports through an error code, so a failure there does not throw.
    void TearDown() override {
        rt::Templates::ClearCache();
        m_h.reset();
        rt::Templates::SetResourceRoot(ShippedResources().string());
        Kestu::UI::UISound::SetListener(std::move(m_previousListener));
        rt::Time::SetTimeScale(1);
        rt::Paths::SetPersistentDataFolder(m_previousData);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // The canvas, a camera and an event system; the manager set up as a scene controller would.
    Kestu::UI::UIManager* Build(glm::ivec2 screen = {1080, 1920}) {
        m_h->EnableUi(screen);
        m_h->DrawOnlyWhenLooked();
        rt::GameObject::Create("Main Camera")->AddComponent<rt::SceneCamera>();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        // The manager has to be instantiated before the singletons are initialised, and Instance
        // is read after that; the final step lets the new objects run one frame.
        rt::Templates::Instantiate("Managers/UIManager");
        Kestu::Scene::InitializeSingleton();
        m_ui = Kestu::UI::UIManager::Instance();
        m_h->Step();
        return m_ui;
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded at once.
    void WriteScreen(const std::string& name, const std::string& json) {
        std::ofstream(m_root / "UI" / (name + ".json")) << json;
    }
    // A screen root: stretched, with a canvas group, a content child and the given layer fields.
    static std::string Screen(const std::string& name, const std::string& type, const std::string& fields) {
        // The arguments are pasted in unescaped, so they must already be valid JSON text. Pass
        // fields without a leading comma, for instance "m_x": 1, as the comma is added here only
        // when there are any.
        return R"({"name": ")" + name + R"(",
          "transform": {"type": "rt.RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
          "components": [{"type": "rt.CanvasGroup"}, {"type": ")" + type + R"(", "fields": {"m_contentTransform": "Content")" +
               (fields.empty() ? "" : ", " + fields) + R"(}}],
          "children": [{"name": "Content", "transform": {"type": "rt.RectTransform", "fields": {"m_sizeDelta": [600, 400]}},
            "components": [{"type": "rt.UiImage", "fields": {"m_color": "#FFFFFF"}}]}]})";
    }

    // Holds the key down for one frame and up for the next, so that two calls in a row count as
    // two presses.
    void PressBack() {
        rt::Input::FeedKey(rt::KeyCode::Escape, true);
        m_h->Step();
        rt::Input::FeedKey(rt::KeyCode::Escape, false);
        m_h->Step();
    }
    size_t SoundCount(std::string_view name) const {
        size_t n = 0;
        for (auto& s : m_sounds) n += s == name ? 1 : 0;
        return n;
    }

    // Optional, so that SetUp and TearDown decide when the harness lives, rather than the order of
    // the members.
    std::optional<testing_support::Harness> m_h;
    Kestu::UI::UIManager* m_ui = nullptr;
    fs::path m_root;
    std::vector<std::string> m_sounds;

private:
    Kestu::UI::UISound::Listener m_previousListener;
    fs::path m_previousData;
};

}  // namespace ui_test
