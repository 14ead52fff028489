// The game's process-wide state, for the test guard (support/global_state.h).
#include "game/board/board_feedback.h"
#include "game/board/board_palette.h"
#include "game/progress/player_manager.h"
#include "support/global_state.h"

namespace testing_support {
namespace {

std::function<void()> GameSnapshot() {
    const int32_t available = Combyx::PlayerManager::AvailableLevel();
    const bool noAds = Combyx::PlayerManager::IsNoAds();
    return [=] {
        // Initialize runs before the setters, so the two captured values are written last and
        // stand whatever it sets.
        Combyx::PlayerManager::Initialize();
        Combyx::PlayerManager::SetAvailableLevel(available);
        Combyx::PlayerManager::SetIsNoAds(noAds);
        Combyx::BoardFeedback::ResetAll();
        Combyx::BoardPalette::ResetDefaults();
    };
}

// Order 2 is restored first, before the runtime layer puts the previous settings store back.
const bool g_game = GlobalState::AddLayer(2, GameSnapshot);

}  // namespace
}  // namespace testing_support
