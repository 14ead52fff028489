#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/sequencer.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"

namespace Kestu {

// Base of a scene's controller. Runs the scene's start-up steps, then initializes the scene's
// managers in ascending order of their initialization number.
class Scene : public rt::Behaviour {
public:
    // One pending manager initialization.
    struct Singleton {
        int32_t m_order = 0;
        std::function<void()> m_initCallback;
        rt::Ref<rt::Component> m_owner;  // skipped once dead; empty for plain callbacks
        bool m_hasOwner = false;
        std::string m_typeName;
    };

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Asks the platform to end the application. There is no exit call in the runtime yet: the
    // request is a flag that the main loop polls.
    static void Quit();

    static void RegisterSingleton(int32_t order, std::function<void()> initCallback);
    // The registration dies with its owner: a manager destroyed before the pass is not called.
    static void RegisterSingleton(int32_t order, std::function<void()> initCallback, rt::Component* owner,
                                  std::string typeName);
    static void InitializeSingleton();
    static size_t PendingSingletonCount() { return s_singletonList.size(); }

    void RegisterSequencer(Sys::Sequencer::Processor processor);
    bool StartSequencedProcess();
    bool StartSequencedProcess(Sys::Sequencer::EndCallback endCallback,
                               std::vector<Sys::Sequencer::Processor> processorList);
    // Waits one frame, then runs the registered steps.
    rt::Routine StartSequencedProcessImpl();
    virtual void OnEndSequenceProcessor();

    Sys::Sequencer* CurrentSequencer() const { return m_sequencer.Get(); }

    // The screen manager installs how its progress indicator is hidden when a sequence ends.
    static void SetProgressIndicatorHider(std::function<void()> hide) { s_hideProgressIndicator = std::move(hide); }

    static constexpr const char* SEQUENCER_OBJECT_NAME = "[Sequence processor]";

protected:
    void Start() override;
    void OnDestroy() override {}

private:
    static inline std::vector<Singleton> s_singletonList;
    static inline bool s_initializing = false;
    static inline std::function<void()> s_hideProgressIndicator;

    rt::Ref<Sys::Sequencer> m_sequencer;
    std::optional<std::vector<Sys::Sequencer::Processor>> m_processorList;
};

}  // namespace Kestu
