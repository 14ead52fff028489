#include "runtime/storage/settings_keeper.h"

#include "runtime/core/application.h"
#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/storage/settings_store.h"

namespace rt {

namespace {
// After a failed write (a full disk, a store another process holds) the frame-end writes wait
// this many frames, so the log gets one line now and then rather than one per frame.
constexpr long long RETRY_FRAMES = 300;
long long g_retryAt = 0;
}  // namespace

SettingsKeeper::SettingsKeeper(Engine& engine, bool quitOnSignals) : m_engine(engine) {
    if (quitOnSignals) Application::QuitOnTerminationSignals();
    g_retryAt = 0;
    m_frameHook = engine.AddHook(EnginePhase::FrameEnd, [] {
        if (!SettingsStore::Current().HasUnsavedChanges() || Time::FrameCount() < g_retryAt) return;
        if (!Flush()) g_retryAt = Time::FrameCount() + RETRY_FRAMES;
    });
    m_backgroundHook = engine.AddHook(EnginePhase::Background, [] { Flush(); });
}

SettingsKeeper::~SettingsKeeper() {
    m_engine.RemoveHook(m_frameHook);
    m_engine.RemoveHook(m_backgroundHook);
    Flush();
}

bool SettingsKeeper::Flush() {
    SettingsStore& store = SettingsStore::Current();
    // A store without a file has nowhere to go; it already said so when it opened.
    if (!store.IsPersistent() || !store.HasUnsavedChanges()) return true;
    return store.Save();
}

}  // namespace rt
