#include "game/flow/lobby_subscene.h"
#include "framework/services/ad_manager.h"


namespace Combyx {

void LobbySubscene::OnActive(const Args& args) {
    Subscene::OnActive(args);
    if (auto* ads = Kestu::ADManager::Instance(); ads && !ads->IsVisibleBanner()) ads->ShowBanner();
    // The daily check has nothing to do at the switch; it finishes at once.
    RegisterSequencer([](Kestu::Sys::Sequencer&, Kestu::Sys::Sequencer::NextTriggerCallback) { return true; });
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::LobbySubscene, "Combyx.LobbySubscene") { type.Base<Combyx::Subscene>(); }
