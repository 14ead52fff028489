/*
 * Ties a board to the active time of its sub-scene and gives levels a common timeline. OnActive
 * shows the board and starts listening for the reset event, and OnInactive undoes both.
 * AddLevelStates chains prepare, ready, start and play by elapsed time; leaving play and end is up
 * to the functions passed in.
 */
#include "game/flow/field_subscene.h"

#include "framework/sound/sound_manager.h"
#include "game/board/board.h"
#include "game/flow/event_defines.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"

namespace Combyx {

void FieldSubscene::OnActive(const Args& args) {
    Subscene::OnActive(args);
    // Registered under this object as owner; OnInactive removes it with the same event and owner,
    // so the two have to stay paired.
    rt::Messenger::AddListener(EventDefines::RESET_PIECES, [this] { OnResetPieces(); }, this);
    if (m_blockBoard) m_blockBoard->gameObject().SetActive(true);
}

void FieldSubscene::OnInactive() {
    rt::Messenger::RemoveListener(EventDefines::RESET_PIECES, this);
    if (m_blockBoard) m_blockBoard->gameObject().SetActive(false);
    Subscene::OnInactive();
}

void FieldSubscene::OnResetPieces() {
    if (m_blockBoard) m_blockBoard->Reset();
}

void FieldSubscene::PlayUISound(std::string_view name) {
    if (auto* sound = Kestu::Sound::SoundManager::Instance()) sound->PlayUISfx(name);
}

void FieldSubscene::AddLevelStates(LevelStates st) {
    // Wraps a function that may be empty, since calling an empty std::function throws.
    auto run = [](const std::function<void()>& f) {
        return [f] {
            if (f) f();
        };
    };
    // The elapsed time is a double; the thresholds are single-precision constants.
    AddState(
        STATE_PREPARE,
        [this](double elapsed) {
            if (elapsed > static_cast<double>(0.2f)) SetState(STATE_READY);
            return true;
        },
        run(st.enterPrepare), [] {});
    AddState(
        STATE_READY,
        [this](double elapsed) {
            if (elapsed > static_cast<double>(0.5f)) SetState(STATE_START);
            return true;
        },
        run(st.enterReady), [] {});
    AddState(
        STATE_START,
        [this](double elapsed) {
            if (elapsed >= static_cast<double>(0.1f)) SetState(STATE_PLAY);
            return true;
        },
        [] {}, [] {});
    // The lambda keeps its own copy of the function, because st is gone once this method returns
    // while the state lives on.
    AddState(
        STATE_PLAY,
        [f = st.updatePlay](double) {
            if (f) f();
            return true;
        },
        run(st.enterPlay), [] {});
    AddState(
        STATE_END,
        [f = st.updateEnd](double elapsed) {
            if (f) f(elapsed);
            return true;
        },
        run(st.enterEnd), [] {});
    // Has no functions of its own, so nothing here leads out of it.
    AddState(STATE_WAIT);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::FieldSubscene, "Combyx.FieldSubscene") {
    type.Base<Combyx::Subscene>();
    type.Field("m_blockBoard", &Combyx::FieldSubscene::m_blockBoard);
}
