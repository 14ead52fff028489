#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/sequencer.h"
#include "framework/core/state_machine.h"
#include "framework/ui/argument_list.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace Kestu::UI {
class UILayer;
}

namespace Combyx {

class SubsceneManager;

// A part of the main scene with its own head-up display, music and states; exactly one is active.
// Switching it on opens the display by name and starts the music; switching it off closes the
// display. Its own start-up steps run through a sequencer like a scene's.
class Subscene : public Kestu::StateMachine {
public:
    RT_COMPONENT(Subscene);
    using Args = Kestu::ArgumentList;

    // Scene content.
    std::string m_name;
    std::string m_hudName;
    rt::AssetRef<const rt::AudioClip> m_bgmAudioClip;

    using Kestu::StateMachine::Initialize;
    virtual void Initialize(SubsceneManager* manager);
    const Args& GetArgs() const { return m_args; }
    virtual void OnActive(const Args& args);
    virtual void OnInactive();

    void RegisterSequencer(Kestu::Sys::Sequencer::Processor processor);
    bool StartSequencedProcess();
    bool StartSequencedProcess(Kestu::Sys::Sequencer::EndCallback endCallback,
                               std::vector<Kestu::Sys::Sequencer::Processor> processorList);
    virtual void OnEndSequenceProcessor();

    SubsceneManager* Manager() const { return m_manager; }
    // The open head-up display, or null.
    Kestu::UI::UILayer* Hud() const { return m_uiHud.Get(); }
    Kestu::Sys::Sequencer* CurrentSequencer() const { return m_sequencer.Get(); }

protected:
    // Handlers registered while active end with the sub-scene, even when the scene ends under it.
    void OnDestroy() override;

    rt::Ref<Kestu::UI::UILayer> m_uiHud;
    Args m_args;
    SubsceneManager* m_manager = nullptr;
    rt::Ref<Kestu::Sys::Sequencer> m_sequencer;
    std::optional<std::vector<Kestu::Sys::Sequencer::Processor>> m_processorList;
};

}  // namespace Combyx
