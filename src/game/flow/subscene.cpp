/*
 * Gives each sub-scene its common life: it opens its screen and music when activated, closes the
 * screen when left, and can run a list of queued steps. The steps run on a temporary child object,
 * which is destroyed when the sequence ends. Screen and sequencer are held as handles, since
 * either can vanish on its own.
 */
#include "game/flow/subscene.h"

#include "framework/core/log.h"
#include "framework/sound/sound_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/subscene_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"

namespace Combyx {

void Subscene::Initialize(SubsceneManager* manager) {
    m_manager = manager;
    // Sub-scenes start switched off, so none is active until the manager picks it.
    gameObject().SetActive(false);
}

void Subscene::OnActive(const Args& args) {
    Kestu::Log::Trace("Activate the Subscene - " + m_name);
    m_args = args;
    auto* ui = Kestu::UI::UIManager::Instance();
    m_uiHud = ui ? ui->Open(m_hudName, m_args) : nullptr;
    if (auto* sound = Kestu::Sound::SoundManager::Instance()) sound->PlayMusic(m_bgmAudioClip.Shared(), 1.0f);
}

void Subscene::OnInactive() {
    if (Kestu::UI::UILayer* hud = m_uiHud.Get()) hud->Close();
    Kestu::Log::Trace("Inactivate the Subscene - " + m_name);
}

void Subscene::OnDestroy() {
    rt::Messenger::RemoveAllOf(this);
    Kestu::StateMachine::OnDestroy();
}

void Subscene::RegisterSequencer(Kestu::Sys::Sequencer::Processor processor) {
    if (!m_processorList) m_processorList.emplace();
    m_processorList->push_back(std::move(processor));
}

bool Subscene::StartSequencedProcess() {
    if (!m_processorList || m_processorList->empty()) return false;
    // The list is passed as a copy; the member stays filled until the sequence ends and then is
    // dropped, so the steps do not run again.
    return StartSequencedProcess(nullptr, *m_processorList);
}

bool Subscene::StartSequencedProcess(Kestu::Sys::Sequencer::EndCallback,
                                     std::vector<Kestu::Sys::Sequencer::Processor> processorList) {
    auto* go = rt::GameObject::Create(Kestu::Scene::SEQUENCER_OBJECT_NAME, &transform());
    auto* sequencer = go->AddComponent<Kestu::Sys::Sequencer>();
    // Under an inactive parent the sequencer could not run. The new object is removed and false
    // returned, and the registered steps stay queued.
    if (!sequencer->IsActiveAndEnabled()) {
        rt::Object::Destroy(go);
        return false;
    }
    m_sequencer = sequencer;
    // The sequence may outlast the sub-scene; the handle makes its end callback do nothing then.
    rt::Ref<Subscene> self(this);
    sequencer->Initialize([self] {
        if (Subscene* s = self.Get()) s->OnEndSequenceProcessor();
    });
    for (auto& p : processorList) sequencer->AddProcessor(std::move(p));
    sequencer->Run();
    return true;
}

void Subscene::OnEndSequenceProcessor() {
    m_processorList.reset();
    if (Kestu::Sys::Sequencer* sequencer = m_sequencer.Get()) rt::Object::Destroy(&sequencer->gameObject());
    m_sequencer.Reset();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::Subscene, "Combyx.Subscene") {
    type.Field("m_name", &Combyx::Subscene::m_name);
    type.Field("m_hudName", &Combyx::Subscene::m_hudName);
    type.Field("m_bgmAudioClip", &Combyx::Subscene::m_bgmAudioClip);
}
