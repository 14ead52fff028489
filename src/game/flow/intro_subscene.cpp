/*
 * Leaves the first screen when GAME_START arrives, for the tutorial or the lobby according to the
 * player's last level. The listener lives from OnEnable to OnDisable, while the record and banner
 * are prepared once per activation, on a start or on any other exit.
 */
#include "game/flow/intro_subscene.h"

#include "framework/services/ad_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/player_manager.h"
#include "runtime/core/messenger.h"

namespace Combyx {

void IntroSubscene::OnEnable() {
    Subscene::OnEnable();
    rt::Messenger::AddListener(EventDefines::GAME_START, [this] { OnGameStart(); }, this);
}

void IntroSubscene::OnDisable() {
    rt::Messenger::RemoveListener(EventDefines::GAME_START, this);
    Subscene::OnDisable();
}

void IntroSubscene::OnActive(const Args& args) {
    m_prepared = false;
    Subscene::OnActive(args);
}

void IntroSubscene::OnInactive() {
    PrepareLeaving();
    Subscene::OnInactive();
}

// A start calls this first and OnInactive may call it again; the flag turns the second call into
// nothing.
void IntroSubscene::PrepareLeaving() {
    if (m_prepared) return;
    m_prepared = true;
    if (auto* ads = Kestu::ADManager::Instance()) ads->ShowBanner();
    PlayerManager::Load();
}

void IntroSubscene::OnGameStart() {
    PrepareLeaving();
    SubsceneManager* manager = Manager() ? Manager() : SubsceneManager::Instance();
    if (!manager) return;
    // Valid only after PrepareLeaving has loaded the record. A last level of 0 goes to the
    // tutorial, 1 to the lobby.
    if (PlayerManager::LastLevel() <= 0) manager->Activate("Tutorial", 0.3f);
    else manager->Activate("Lobby", 0.5f);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::IntroSubscene, "Combyx.IntroSubscene") { type.Base<Combyx::Subscene>(); }
