#pragma once
#include <string>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/ui_system.h"
#include "support/harness.h"

namespace board_testing {

inline std::string Resources() { return std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources"; }

// What a board needs around it: the shipped resources, a 1080 × 1920 screen laid out without
// drawing, a pool and an event system, the scene's singletons initialized.
inline void SetUpBoardScene(testing_support::Harness& h) {
    rt::Paths::SetResourceRoot(Resources());
    rt::Templates::SetResourceRoot(Resources());
    rt::Templates::ClearCache();
    rt::Input::Reset();
    rt::Screen::SetSize({1080, 1920});
    rt::Screen::SetDpi(96);
    rt::UiSystem::Install(h.Engine(), nullptr);
    rt::GameObject::Create("Pool")->AddComponent<Kestu::ObjectPoolManager>();
    rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
    Kestu::Scene::InitializeSingleton();
}

}  // namespace board_testing
