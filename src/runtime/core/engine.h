#pragma once
#include <any>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/routine_scheduler.h"

namespace rt {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;
class AsyncOperation;

// Where systems outside the object model (input, UI events, tweens, drawing) join the frame.
// FrameEnd runs after everything else of the frame; Background whenever the application is
// paused or loses focus (after the behaviours heard of it).
enum class EnginePhase { Input, PointerEvents, Tweens, Draw, FrameEnd, Background };

// How a scene comes to life: an optional preparation that may run on a worker thread (parsing a
// template), then the building of its objects on the main thread.
struct SceneSource {
    std::function<std::any()> prepare;
    std::function<void(Scene&, std::any&)> build;
};

// The runtime itself: owns every object, scene and routine and runs the frame.
// One engine is current at a time (the game's, or a test's).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return s_current; }

    // One frame of `unscaledDelta` seconds (clamped to Time::MaximumDeltaTime()).
    void Step(float unscaledDelta);

    // Where the last frame's time went, in seconds of the steady clock: everything up to the draw
    // phase (input, behaviours, tweens), and the draw phase (building and submitting the picture).
    struct FrameTimes {
        double update = 0;
        double draw = 0;
    };
    const FrameTimes& LastFrameTimes() const { return m_frameTimes; }

    int AddHook(EnginePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Scenes.
    Scene& ActiveScene() { return *m_activeScene; }
    Scene& PersistentScene() { return *m_persistentScene; }
    void RegisterScene(const std::string& name, SceneSource source);
    bool HasScene(const std::string& name) const { return m_sceneSources.count(name) != 0; }
    // Replaces the active scene at the end of this frame. The first scene, loaded between frames
    // while the active scene is still empty, is there at once, so the first frame already runs it.
    // A scene's objects start in the frame that activates it, at its end.
    bool LoadScene(const std::string& name);
    // Prepares in the background; progress stops at 0.9 until activation is allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Starts a scene's preparation on a worker ahead of its load; the next load of that name
    // takes it over, at 0.9 at once when it has finished by then. False when not registered.
    bool PrepareScene(const std::string& name);
    // A preparation started ahead has finished and waits for its load.
    bool ScenePrepared(const std::string& name) const;

    RoutineScheduler& Routines() { return m_routines; }
    const RoutineScheduler& Routines() const { return m_routines; }

    // Copier used by GameObject::Instantiate; the template system installs a field-by-field one.
    using Cloner = std::function<GameObject*(const GameObject& original, Transform* parent)>;
    void SetCloner(Cloner cloner) { m_cloner = std::move(cloner); }
    const Cloner& GetCloner() const { return m_cloner; }

    // Application events from the platform (window minimised, focus lost).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    size_t ObjectCount() const { return m_objects.size(); }
    // Work queued for the next frame: objects to start or destroy, scenes loading.
    bool HasPendingWork() const { return !m_startQueue.empty() || !m_destroyQueue.empty() || !m_loads.empty(); }
    size_t LiveBehaviourCount() const { return m_liveCount; }

    // Internal plumbing for GameObject and Behaviour.
    void Register(std::unique_ptr<GameObject> object);
    void Unregister(GameObject& object);  // deletes it
    void QueueDestroy(Object* object);
    void AddLive(Behaviour& b);
    void RemoveLive(Behaviour& b);
    void QueueStart(Behaviour& b);

private:
    void RunHooks(EnginePhase phase);
    void FlushStarts();
    void FlushDestroyed();
    void ProcessSceneLoads();
    void ActivateScene(const std::string& name, std::any& prepared);
    void CompactLive();

    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::future<std::any> future;
        std::any prepared;
        bool ready = false;
    };

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistentScene = nullptr;
    std::unordered_map<std::string, SceneSource> m_sceneSources;
    std::vector<PendingLoad> m_loads;
    std::unordered_map<std::string, std::future<std::any>> m_preparing;

    std::vector<Behaviour*> m_live;  // nulls are removed slots
    size_t m_liveCount = 0;
    bool m_liveHoles = false;
    std::vector<Ref<Behaviour>> m_startQueue;
    std::vector<Ref<Object>> m_destroyQueue;

    struct Hook {
        int id;
        EnginePhase phase;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> m_hooks;  // id 0: removed while hooks ran, erased once they are done
    int m_nextHookId = 1;
    int m_hookRuns = 0;

    RoutineScheduler m_routines;
    FrameTimes m_frameTimes;
    Cloner m_cloner;
    bool m_shuttingDown = false;
    bool m_stepping = false;

    static inline Engine* s_current = nullptr;
};

}  // namespace rt
