/*
 * Runs the tutorial as a cycle of level states in which the end of one level leads to the
 * preparation of the next. PreInitialize registers the state handlers, and OnActive looks up the
 * display and the board they work on. Two messenger events drive the cycle: completing a level
 * moves play to end, and the next-level event raises the level and prepares again.
 */
#include "game/flow/tutorial_subscene.h"

#include <string>

#include "framework/core/log.h"
#include "framework/ui/ui_manager.h"
#include "game/board/play_board.h"
#include "game/flow/event_defines.h"
#include "game/progress/contents_configure.h"
#include "game/screens/ui_tutorial_play.h"
#include "runtime/core/messenger.h"
#include "runtime/core/wake.h"

namespace Combyx {
void TutorialSubscene::PreInitialize() {
    FieldSubscene::PreInitialize();
    LevelStates states;
    states.enterPrepare = [this] { EnterPrepare(); };
    states.enterReady = [this] {
        if (m_uiPlay) m_uiPlay->OnReady();
    };
    states.enterPlay = [this] {
        if (m_playBoard) m_playBoard->ShowHint();  // the first guide
    };
    states.enterEnd = [this] {
        if (m_uiPlay) m_uiPlay->OnEnd();
        if (m_playBoard) m_playBoard->ClearBoard();
    };
    states.updateEnd = [this](double elapsed) { UpdateEnd(elapsed); };
    AddLevelStates(std::move(states));
}

void TutorialSubscene::OnActive(const Args& args) {
    FieldSubscene::OnActive(args);
    // Looked up after the base call, which switches the sub-scene on. A display or board of
    // another type gives null here, which is why the handlers test both pointers.
    m_uiPlay = dynamic_cast<UITutorialPlay*>(Hud());
    m_playBoard = dynamic_cast<PlayBoard*>(m_blockBoard);
    rt::Messenger::AddListener(EventDefines::COMPLETE_LEVEL, [this] { OnComplete(); }, this);
    rt::Messenger::AddListener(EventDefines::NEXT_LEVEL, [this] { OnNextLevel(); }, this);
    // The level comes before the state, because EnterPrepare works from m_level.
    SetLevel(ContentsConfigure::TUTORIAL_START_LEVEL);
    SetState(STATE_PREPARE);
}

void TutorialSubscene::OnInactive() {
    // Without this, a fade still pending from UpdateEnd could start another level after the
    // sub-scene is switched off.
    rt::Messenger::RemoveListener(EventDefines::NEXT_LEVEL, this);
    rt::Messenger::RemoveListener(EventDefines::COMPLETE_LEVEL, this);
    FieldSubscene::OnInactive();
}

void TutorialSubscene::EnterPrepare() {
    if (m_playBoard) {
        m_playBoard->Prepare();
        // Prepare leaves the guided mode; the step is set again for this level.
        m_playBoard->SetTutorialMode(m_level - ContentsConfigure::TUTORIAL_START_LEVEL);
    }
    if (m_uiPlay) m_uiPlay->UpdateLevelInfo(m_level);
    if (m_playBoard) {
        m_playBoard->SetLevel(m_level);
        m_playBoard->LoadImpl(m_playBoard->LoadLevel(m_level));
    }
    PlayUISound("prepare");
}

void TutorialSubscene::UpdateEnd(double elapsed) {
    if (elapsed <= static_cast<double>(1.5f)) {
        rt::Wake::After(static_cast<double>(1.5f) - elapsed);  // a still board wakes for what follows
        return;
    }
    // Wait first: without a fade cover the next level is prepared inside the fade call.
    SetState(STATE_WAIT);
    // Level 9000 leads on to 9001; after 9001 the result opens and the state stays at wait.
    if (m_level < ContentsConfigure::TUTORIAL_END_LEVEL) {
        auto broadcast = [] { rt::Messenger::Broadcast(EventDefines::NEXT_LEVEL); };
        if (auto* ui = Kestu::UI::UIManager::Instance()) ui->FadeCall(broadcast, 0.5f);
        else broadcast();
    } else {
        PlayUISound("result");
        if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("TutorialResult");
    }
}

void TutorialSubscene::OnComplete() {
    // A completion that arrives outside play is ignored, so a repeated event cannot restart the
    // end state.
    if (!IsState(STATE_PLAY)) return;
    SetState(STATE_END);
}

void TutorialSubscene::OnNextLevel() {
    m_level += 1;
    Kestu::Log::Trace("Next level - " + std::to_string(m_level));
    SetState(STATE_PREPARE);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::TutorialSubscene, "Combyx.TutorialSubscene") { type.Base<Combyx::FieldSubscene>(); }
