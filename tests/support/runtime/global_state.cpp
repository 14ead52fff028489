/*
 * Keeps a sorted list of layers, each with a function that captures its state and returns a
 * closure to restore it. Layers register during static initialisation; making a guard runs the
 * captures in ascending order, and destroying it runs the closures backwards. The runtime's own
 * layer is registered here with order 0, beneath the others.
 */
#include "support/global_state.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/date_time.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/haptics.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "runtime/text/culture.h"

namespace testing_support {
namespace {

struct Layer {
    int order;
    GlobalState::Snapshot snapshot;
};
// A function-local static, because AddLayer is called from static initialisers in several source
// files, whose relative order is not fixed. The first caller creates the list.
std::vector<Layer>& Layers() {
    static std::vector<Layer> layers;
    return layers;
}

std::function<void()> RuntimeSnapshot() {
    auto paths = rt::Paths::CurrentOverrides();
    auto templateRoot = rt::Templates::ResourceRootOverride();
    // The store is handed over, not copied: hold the previous one until it goes back. A store on
    // a file that a fixture installed before making the guard (a harness) is the test's own and stays.
    auto store = std::make_shared<std::unique_ptr<rt::SettingsStore>>();
    const bool keepStore = rt::SettingsStore::Current().IsPersistent();
    if (!keepStore) *store = rt::SettingsStore::SetCurrent(std::make_unique<rt::SettingsStore>());
    // Setting a sink hands back the one before it, so the current sink is read by swapping in an
    // empty one and is put back at once.
    auto sink = rt::DebugLog::SetSink({});
    rt::DebugLog::SetSink(sink);
    const rt::LogChannel quiet = rt::DebugLog::QuietBelowChannel();
    const auto clock = rt::Clock::Override();
    const std::string culture = rt::Culture::Current().Name();
    auto haptics = rt::Haptics::GetPlayer();
    const float timeScale = rt::Time::TimeScale();
    const float maxDelta = rt::Time::MaximumDeltaTime();
    const int frameRate = rt::Application::TargetFrameRate();
    const int vSync = rt::Application::VSyncCount();
    const bool multiTouch = rt::Application::MultiTouchEnabled();
    const bool quit = rt::Application::QuitRequested();
    const bool focused = rt::Application::IsFocused();
    const glm::ivec2 screen = rt::Screen::Size();
    const float dpi = rt::Screen::Dpi();
    const auto safeArea = rt::Screen::SafeAreaOverride();
    // Marks where the test's own listeners begin: if the next id is 7, the restore removes from 7
    // on and leaves the earlier ones.
    const rt::Messenger::ListenerId firstListener = rt::Messenger::NextId();
    return [=] {
        rt::Messenger::RemoveFrom(firstListener);
        // Templates cached from the test's root must not be served once the root has changed back.
        rt::Templates::ClearCache();
        if (templateRoot)
            rt::Templates::SetResourceRoot(*templateRoot);
        else
            rt::Templates::ResetResourceRoot();
        rt::Paths::RestoreOverrides(paths);
        // std::function needs a copyable closure, so the unique_ptr travels inside a shared_ptr.
        // Moving it out empties it, so this closure can do its work only once.
        if (!keepStore) rt::SettingsStore::SetCurrent(std::move(*store));
        rt::DebugLog::SetSink(sink);
        rt::DebugLog::SetQuietBelow(quiet);
        rt::Clock::SetOverride(clock);
        rt::Culture::SetCurrent(culture);
        rt::Haptics::SetPlayer(haptics);
        rt::Time::SetTimeScale(timeScale);
        rt::Time::SetMaximumDeltaTime(maxDelta);
        rt::Application::SetTargetFrameRate(frameRate);
        rt::Application::SetVSyncCount(vSync);
        rt::Application::SetMultiTouchEnabled(multiTouch);
        if (quit)
            rt::Application::Quit();
        else
            rt::Application::ResetQuit();
        rt::Application::SetFocused(focused);
        rt::Input::Reset();
        rt::Screen::SetSize(screen);
        rt::Screen::SetDpi(dpi);
        rt::Screen::SetSafeArea(safeArea);
    };
}

const bool g_runtime = GlobalState::AddLayer(0, RuntimeSnapshot);

}  // namespace

bool GlobalState::AddLayer(int order, Snapshot snapshot) {
    auto& layers = Layers();
    layers.push_back({order, std::move(snapshot)});
    // Registration order is arbitrary, so the list is sorted on every add: 2, 0, 1 becomes 0, 1,
    // 2. The stable sort keeps layers of equal order as they were registered.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return true;
}

GlobalState::GlobalState() {
    // Capturing can also change state: the runtime layer may install the in-memory settings store
    // here, before the higher layers read theirs.
    for (const Layer& l : Layers()) m_restore.push_back(l.snapshot());
}

GlobalState::~GlobalState() {
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it) (*it)();
}

}  // namespace testing_support
