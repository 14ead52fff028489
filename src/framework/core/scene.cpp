/*
 * Runs a scene's start-up in two stages: first the registered processors, through a sequencer on a
 * child object, then the registered singletons in ascending order. Start enters the first stage,
 * and OnEndSequenceProcessor leads to the second, whether the sequencer's end callback calls it or
 * there were no processors to run. Processors therefore have to be registered before Start to take
 * part in that run.
 */
#include "framework/core/scene.h"

#include "runtime/core/application.h"

#include <algorithm>

#include "framework/core/log.h"
#include "runtime/core/game_object.h"

namespace Kestu {

void Scene::Quit() {
    Log::Info("Quit requested.");
    rt::Application::Quit();
}

void Scene::RegisterSingleton(int32_t order, std::function<void()> initCallback) {
    Singleton s;
    s.m_order = order;
    s.m_initCallback = std::move(initCallback);
    s.m_typeName = "Kestu.Scene.Singleton";
    s_singletonList.push_back(std::move(s));
}

void Scene::RegisterSingleton(int32_t order, std::function<void()> initCallback, rt::Component* owner,
                              std::string typeName) {
    Singleton s;
    s.m_order = order;
    s.m_initCallback = std::move(initCallback);
    s.m_owner = owner;
    // Kept apart from m_owner so that InitializeSingleton can tell an entry registered without an
    // owner, which runs, from one whose owner is null, which is skipped.
    s.m_hasOwner = true;
    s.m_typeName = std::move(typeName);
    s_singletonList.push_back(std::move(s));
}

void Scene::InitializeSingleton() {
    // A nested call would rerun the entries of the pass in progress; what it adds runs in this pass.
    if (s_initializing || s_singletonList.empty()) return;
    s_initializing = true;
    // Stable, so equal orders keep their registration order: 5, 1, 5 runs the 1, then the first 5,
    // then the second.
    std::stable_sort(s_singletonList.begin(), s_singletonList.end(),
                     [](const Singleton& a, const Singleton& b) { return a.m_order < b.m_order; });
    // Callbacks may register more managers; those run after the sorted ones.
    for (size_t i = 0; i < s_singletonList.size(); ++i) {
        // A copy, because the callback may register another singleton, and that push_back can
        // reallocate the list under a reference.
        Singleton s = s_singletonList[i];
        if (s.m_hasOwner && !s.m_owner) continue;
        Log::Trace("Initialize Singleton: " + s.m_typeName);
        if (s.m_initCallback) s.m_initCallback();
    }
    s_singletonList.clear();
    s_initializing = false;
}

void Scene::Start() { StartSequencedProcess(); }

void Scene::RegisterSequencer(Sys::Sequencer::Processor processor) {
    if (!m_processorList) m_processorList.emplace();
    m_processorList->push_back(std::move(processor));
}

bool Scene::StartSequencedProcess() {
    if (m_processorList && !m_processorList->empty()) {
        // The list is passed by value, so the processors moved into the sequencer come from a copy
        // and m_processorList stays filled until the sequence ends.
        StartSequencedProcess(nullptr, *m_processorList);
        return true;
    }
    OnEndSequenceProcessor();
    return false;
}

bool Scene::StartSequencedProcess(Sys::Sequencer::EndCallback, std::vector<Sys::Sequencer::Processor> processorList) {
    Log::Trace("Start sequenced processor.");
    auto* go = rt::GameObject::Create(SEQUENCER_OBJECT_NAME, &transform());
    auto* sequencer = go->AddComponent<Sys::Sequencer>();
    if (!sequencer->IsActiveAndEnabled()) {
        Log::Error("Sequencer could not start under " + gameObject().Name() + ": the scene object is inactive.");
        rt::Object::Destroy(go);
        return false;
    }
    // Set before Run, so an end callback that fires during Run already finds the sequencer to
    // clean up.
    m_sequencer = sequencer;
    // The callback goes through a Ref and checks it, so a sequence that ends after the scene is
    // gone does nothing.
    rt::Ref<Scene> self(this);
    sequencer->Initialize([self] {
        if (Scene* s = self.Get()) s->OnEndSequenceProcessor();
    });
    for (auto& p : processorList) sequencer->AddProcessor(std::move(p));
    sequencer->Run();
    return true;
}

rt::Routine Scene::StartSequencedProcessImpl() {
    co_await rt::NextFrame{};
    StartSequencedProcess();
}

void Scene::OnEndSequenceProcessor() {
    Log::Trace("End sequenced processor.");
    // Empty when no processors were registered; the clean-up is then skipped and the singletons
    // start directly.
    if (Sys::Sequencer* sequencer = m_sequencer.Get()) {
        if (s_hideProgressIndicator) s_hideProgressIndicator();
        m_processorList.reset();
        rt::Object::Destroy(&sequencer->gameObject());
        m_sequencer.Reset();
    }
    InitializeSingleton();
}

}  // namespace Kestu
