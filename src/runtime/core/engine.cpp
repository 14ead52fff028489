/*
 * Runs the frame loop and owns the scenes and game objects. Step advances the clock, then calls
 * hooks, starts, fixed steps, updates, routines and drawing in a fixed order, and leaves
 * destruction, scene changes and list compaction to the end of the frame. Lists that user code can
 * change during a pass are walked by index, with removed entries blanked and squeezed out later.
 * Scene loads move from a prepared future to activation in ProcessSceneLoads.
 */
#include "runtime/core/engine.h"

#include <algorithm>
#include <chrono>

#include "runtime/core/async_operation.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/core/scene.h"
#include "runtime/core/time.h"

namespace rt {
namespace {
// A scene is prepared on a worker; a build without threads (the browser's) prepares it at once.
std::future<std::any> StartPreparing(const std::function<std::any()>& prepare) {
#ifdef __EMSCRIPTEN__
    std::promise<std::any> done;
    // The future is ready on return, so callers treat both builds alike.
    done.set_value(prepare());
    return done.get_future();
#else
    return std::async(std::launch::async, prepare);
#endif
}
}  // namespace


Engine::Engine() {
    if (s_current) DebugLog::Error("A second engine was created; it replaces the current one.");
    s_current = this;
    Time::Reset();
    // The first scene is the active one, which a load replaces; ActivateScene leaves the second
    // alone, so its objects survive scene changes.
    m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    m_activeScene = m_scenes.back().get();
    m_scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    m_persistentScene = m_scenes.back().get();
}

Engine::~Engine() {
    m_shuttingDown = true;
    // Routines stop first, so none resumes while the objects are being torn down.
    m_routines.StopEverything();
    for (auto& scene : m_scenes) {
        while (!scene->m_roots.empty()) scene->m_roots.back()->gameObject().RequestDestroy(true);
    }
    m_objects.clear();
    if (s_current == this) s_current = nullptr;
}

int Engine::AddHook(EnginePhase phase, std::function<void()> hook) {
    // The function is held by shared pointer so that RunHooks can keep it alive while it runs.
    m_hooks.push_back({m_nextHookId, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return m_nextHookId++;
}

void Engine::RemoveHook(int id) {
    if (id == 0) return;
    // While hooks run, erasing would shift the ones after it and the next would be skipped.
    if (m_hookRuns > 0) {
        for (Hook& h : m_hooks)
            if (h.id == id) h.id = 0;
        return;
    }
    std::erase_if(m_hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(EnginePhase phase) {
    // Counts nested runs; blanked hooks are erased only when the outermost one ends.
    ++m_hookRuns;
    // The size is read again on each pass, so a hook added for this phase during the run is still
    // called in it.
    for (size_t i = 0; i < m_hooks.size(); ++i)
        if (m_hooks[i].id != 0 && m_hooks[i].phase == phase) {
            auto fn = m_hooks[i].fn;  // a hook may remove itself; sharing it keeps the frame free of copies
            (*fn)();
        }
    if (--m_hookRuns == 0) std::erase_if(m_hooks, [](const Hook& h) { return h.id == 0; });
}

void Engine::Register(std::unique_ptr<GameObject> object) {
    object->m_registryIndex = m_objects.size();
    m_objects.push_back(std::move(object));
}

void Engine::Unregister(GameObject& object) {
    const size_t i = object.m_registryIndex;
    if (i >= m_objects.size() || m_objects[i].get() != &object) return;
    // Taken out first and destroyed last, so the registry and its indices are already consistent
    // when the destructor runs. The last object fills the gap: removing slot 1 of 5 moves the
    // object in slot 4 to slot 1.
    std::unique_ptr<GameObject> dying = std::move(m_objects[i]);
    if (i + 1 != m_objects.size()) {
        m_objects[i] = std::move(m_objects.back());
        m_objects[i]->m_registryIndex = i;
    }
    m_objects.pop_back();
    dying.reset();
}

void Engine::QueueDestroy(Object* object) { m_destroyQueue.emplace_back(object); }

void Engine::AddLive(Behaviour& b) {
    if (b.m_listIndex >= 0) return;
    b.m_listIndex = static_cast<int>(m_live.size());
    m_live.push_back(&b);
    ++m_liveCount;
}

void Engine::RemoveLive(Behaviour& b) {
    if (b.m_listIndex < 0) return;
    // Only blanked, because a frame pass may be walking the list; CompactLive closes the holes
    // later.
    m_live[static_cast<size_t>(b.m_listIndex)] = nullptr;
    b.m_listIndex = -1;
    --m_liveCount;
    m_liveHoles = true;
}

// Slides the remaining behaviours down without changing their order and renumbers their slots,
// which RemoveLive relies on.
void Engine::CompactLive() {
    if (!m_liveHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < m_live.size(); ++r) {
        if (Behaviour* b = m_live[r]) {
            b->m_listIndex = static_cast<int>(w);
            m_live[w++] = b;
        }
    }
    m_live.resize(w);
    m_liveHoles = false;
}

void Engine::QueueStart(Behaviour& b) {
    if (b.m_startQueued) return;
    b.m_startQueued = true;
    m_startQueue.emplace_back(&b);
}

void Engine::FlushStarts() {
    // Start may create objects whose Start also belongs before this frame's updates.
    while (!m_startQueue.empty()) {
        // The batch is moved out so that Start can queue more behaviours without disturbing this
        // loop.
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour skipped because it isn't live can be
            // queued again.
            b->m_startQueued = false;
            if (b->m_started || !b->m_live) continue;
            // Set before the call, so Start can't run twice even if it leads to another flush.
            b->m_started = true;
            b->Start();
        }
    }
}

void Engine::Step(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frameStart = Clock::now();
    m_stepping = true;
    // Capping the delta limits how many fixed steps a long stall can demand.
    const float dt = std::clamp(unscaledDelta, 0.0f, Time::s_maximumDeltaTime);
    Time::s_unscaledDeltaTime = dt;
    Time::s_deltaTime = dt * Time::s_timeScale;
    Time::s_time += Time::s_deltaTime;
    Time::s_unscaledTime += dt;
    ++Time::s_frameCount;

    RunHooks(EnginePhase::Input);
    FlushStarts();

    // Fixed steps owed by the scaled clock; none while the time scale is 0.
    constexpr double EPS = 1e-9;
    // Runs as many steps as fit and carries the rest over: with a step of 0.02, a frame of 0.05
    // starting level runs two and leaves 0.01. EPS keeps rounding from putting off a step that is
    // exactly due.
    while (Time::s_fixedTime + Time::s_fixedDeltaTime <= Time::s_time + EPS) {
        Time::s_inFixedStep = true;
        // The count is taken up front, so behaviours added during the pass wait for the next one.
        const size_t n = m_live.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = m_live[i]; b && b->m_started) b->FixedUpdate();
        Time::s_fixedTime += Time::s_fixedDeltaTime;
        Time::s_inFixedStep = false;
        FlushStarts();
    }

    RunHooks(EnginePhase::PointerEvents);
    FlushStarts();
    {
        const size_t n = m_live.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = m_live[i]; b && b->m_started) b->Update();
    }
    m_routines.RunFrameWaits();
    RunHooks(EnginePhase::Tweens);
    {
        const size_t n = m_live.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = m_live[i]; b && b->m_started) b->LateUpdate();
    }
    const Clock::time_point drawStart = Clock::now();
    RunHooks(EnginePhase::Draw);
    // The update time covers everything before drawing, including input hooks and fixed steps; the
    // end-of-frame work below is in neither figure.
    m_frameTimes.update = std::chrono::duration<double>(drawStart - frameStart).count();
    m_frameTimes.draw = std::chrono::duration<double>(Clock::now() - drawStart).count();
    m_routines.RunEndOfFrame();
    // Destruction comes before scene loads and compaction, so the slots it blanks are closed in
    // the same frame.
    FlushDestroyed();
    ProcessSceneLoads();
    CompactLive();
    RunHooks(EnginePhase::FrameEnd);
    m_stepping = false;
}

void Engine::FlushDestroyed() {
    // Destroying an object may queue others, so this repeats until nothing is left. References
    // whose object is already gone are skipped.
    while (!m_destroyQueue.empty()) {
        auto queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) Object::DestroyImmediate(o);
    }
}

// Unlike the frame passes, this doesn't check m_started, so live behaviours still waiting for
// Start are told too. The Background hooks run after them.
void Engine::SendApplicationPause(bool paused) {
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = m_live[i]) b->OnApplicationPause(paused);
    if (paused) RunHooks(EnginePhase::Background);
}

void Engine::SendApplicationFocus(bool focused) {
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = m_live[i]) b->OnApplicationFocus(focused);
    if (!focused) RunHooks(EnginePhase::Background);
}

void Engine::RegisterScene(const std::string& name, SceneSource source) { m_sceneSources[name] = std::move(source); }

bool Engine::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    if (!op) return false;
    // A plain load does not wait for a worker: prepare now, activate at the end of the frame.
    PendingLoad& load = m_loads.back();
    // Not valid when the scene has no prepare step or LoadSceneAsync has already collected the
    // result. Otherwise get blocks until the worker is done.
    if (load.future.valid()) {
        load.prepared = load.future.get();
    }
    load.ready = true;
    // Activates at once only outside a frame, with no other load pending and nothing in the active
    // scene; otherwise the load waits for ProcessSceneLoads in a Step.
    if (!m_stepping && m_loads.size() == 1 && m_activeScene->RootTransforms().empty()) ProcessSceneLoads();
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto it = m_sceneSources.find(name);
    if (it == m_sceneSources.end()) {
        DebugLog::Error("Scene '" + name + "' couldn't be loaded because it is not registered.");
        return nullptr;
    }
    PendingLoad load;
    load.name = name;
    load.op = std::make_shared<AsyncOperation>();
    // Takes over work begun by PrepareScene rather than preparing twice. The entry is removed, so
    // ScenePrepared returns false for this name from then on.
    if (auto ahead = m_preparing.find(name); ahead != m_preparing.end()) {
        load.future = std::move(ahead->second);
        m_preparing.erase(ahead);
        if (load.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            load.prepared = load.future.get();
            load.ready = true;
            load.op->m_progress = 0.9f;
        }
    } else if (it->second.prepare) {
        load.future = StartPreparing(it->second.prepare);
    }
    m_loads.push_back(std::move(load));
    return m_loads.back().op;
}

bool Engine::ScenePrepared(const std::string& name) const {
    auto it = m_preparing.find(name);
    // Also false for a scene that has no prepare function, although PrepareScene returns true for
    // it.
    return it != m_preparing.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool Engine::PrepareScene(const std::string& name) {
    auto it = m_sceneSources.find(name);
    if (it == m_sceneSources.end()) return false;
    // A second request while the first result is unclaimed starts nothing.
    if (it->second.prepare && !m_preparing.count(name))
        m_preparing.emplace(name, StartPreparing(it->second.prepare));
    return true;
}

void Engine::ProcessSceneLoads() {
    for (size_t i = 0; i < m_loads.size();) {
        PendingLoad& load = m_loads[i];
        if (!load.ready) {
            if (!load.future.valid()) {
                load.ready = true;
            } else if (load.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                load.prepared = load.future.get();
                load.ready = true;
            } else {
                // The maximum keeps the reported progress from going backwards.
                load.op->m_progress = std::max(load.op->m_progress, 0.45f);
            }
        }
        if (load.ready) load.op->m_progress = 0.9f;
        // A load that may not activate yet stays in the list at 0.9 and doesn't hold up those
        // behind it.
        if (load.ready && load.op->m_allowActivation) {
            // Moved out and erased before activation, because building the scene may request
            // another load and reallocate the list. The index stays put, as the next load has slid
            // into this slot.
            PendingLoad done = std::move(load);
            m_loads.erase(m_loads.begin() + static_cast<long>(i));
            ActivateScene(done.name, done.prepared);
            done.op->m_progress = 1.0f;
            done.op->m_done = true;
            // Started now, not a frame later: what the scene starts (fades, waits) counts from
            // the moment it took over.
            if (m_stepping) FlushStarts();
            continue;
        }
        ++i;
    }
}

void Engine::ActivateScene(const std::string& name, std::any& prepared) {
    // The old scene's objects are destroyed before the new scene is created, so the two never
    // coexist. The loop relies on each immediate destroy taking its root off the list.
    Scene* old = m_activeScene;
    while (!old->m_roots.empty()) old->m_roots.back()->gameObject().RequestDestroy(true);
    old->m_loaded = false;
    m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(),
                                  [old](const std::unique_ptr<Scene>& s) { return s.get() == old; }),
                   m_scenes.end());
    m_scenes.push_back(std::make_unique<Scene>(name));
    m_activeScene = m_scenes.back().get();
    auto& source = m_sceneSources[name];
    // The prepared value is handed to the builder; it is empty if the scene had no prepare step.
    if (source.build) source.build(*m_activeScene, prepared);
}

}  // namespace rt
