/*
 * Drives a level through prepare, play, end and wait, with the board, the play screen and the
 * player record attached to the state callbacks. Messages from the board and screens change the
 * state or the counts; the states do the loading, timing and recording. The rating follows the
 * announced drop count during play, then is worked out a last time from the landings counted here.
 * From the end state on it is frozen, so the record and the result screen show the same value.
 */
#include "game/flow/play_subscene.h"

#include <cmath>
#include <string>

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/services/analytics_managecr.h"
#include "framework/services/platform_service.h"
#include "framework/ui/ui_manager.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/flow/event_defines.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_level_play.h"
#include "runtime/core/messenger.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"

namespace Combyx {
namespace {
bool IsDebugMode() {
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    return config && config->m_isDebugMode;
}
}  // namespace

// The count is the drops left, negative once more pieces were dropped than the board has. With 5
// pieces, 0 or more left rates 2, -1 to -10 rates 1, and -11 or less rates 0.
int32_t PlaySubscene::RatingFor(int32_t count, int32_t maxBlock) {
    if (count >= 0) return 2;
    if (count >= -2 * maxBlock) return 1;
    return 0;
}

void PlaySubscene::PreInitialize() {
    FieldSubscene::PreInitialize();
    LevelStates states;
    states.enterPrepare = [this] { EnterPrepare(); };
    states.enterPlay = [this] { EnterPlay(); };
    states.updatePlay = [this] {
        // Time grows only in this callback, so preparing the level and the pause before the result
        // are not counted.
        m_playTime += rt::Time::DeltaTime();
        if (m_uiPlay) m_uiPlay->UpdatePlayTime(m_playTime);
        // The clock shows whole seconds: a still board wakes for the next one.
        rt::Wake::After(std::floor(m_playTime) + 1.0 - m_playTime);
    };
    states.enterEnd = [this] { EnterEnd(); };
    states.updateEnd = [this](double elapsed) { UpdateEnd(elapsed); };
    AddLevelStates(std::move(states));
}

void PlaySubscene::OnActive(const Args& args) {
    FieldSubscene::OnActive(args);
    // Both casts come after the base call, which opens the screen. They give null for another
    // type, and later uses check for that.
    m_uiPlay = dynamic_cast<UILevelPlay*>(Hud());
    m_playBoard = dynamic_cast<PlayBoard*>(m_blockBoard);
    rt::Messenger::AddListener(EventDefines::SHOW_HINT, [this] { OnShowHint(); }, this);
    rt::Messenger::AddListener(EventDefines::COMPLETE_LEVEL, [this] { OnComplete(); }, this);
    rt::Messenger::AddListener(EventDefines::REPLAY_LEVEL, [this] { OnReplay(); }, this);
    rt::Messenger::AddListener(EventDefines::NEXT_LEVEL, [this] { OnNextLevel(); }, this);
    rt::Messenger::AddListener<int32_t>(EventDefines::UPDATE_DROP_COUNT,
                                        std::function<void(int32_t)>([this](int32_t n) { OnUpdateDropCount(n); }), this);
    SetLevel(static_cast<int32_t>(args[0].AsInt()));
    // Entered after the listeners and the level are set, because preparing loads the board for
    // that level.
    SetState(STATE_PREPARE);
}

void PlaySubscene::OnInactive() {
    for (const char* name : {EventDefines::SHOW_HINT, EventDefines::COMPLETE_LEVEL, EventDefines::REPLAY_LEVEL,
                             EventDefines::NEXT_LEVEL, EventDefines::UPDATE_DROP_COUNT})
        rt::Messenger::RemoveListener(name, this);
    FieldSubscene::OnInactive();
}

void PlaySubscene::EnterPrepare() {
    m_playTime = 0;
    if (m_uiPlay) m_uiPlay->UpdatePlayTime(0);
    // A new attempt: its rating starts at the best, and no piece has landed yet.
    m_rating = 2;
    m_landingCount = 0;
    // The keys are piece addresses. Emptied before the level loads, so a new piece at an old
    // address cannot inherit a landed mark.
    m_onBoard.clear();
    if (m_playBoard) m_playBoard->Prepare();
    if (m_uiPlay) m_uiPlay->UpdateLevelInfo(m_level);
    if (m_playBoard) {
        m_playBoard->SetLevel(m_level);
        m_playBoard->LoadImpl(m_playBoard->LoadLevel(m_level));
        // The budget is one drop per piece; each further drop takes the count below zero.
        m_moveCount = m_playBoard->MaxBlock();
    }
    PlayUISound("prepare");
}

void PlaySubscene::EnterPlay() {
    if (auto* analytics = Kestu::AnalyticsManagecr::Instance()) analytics->StartLevel(m_level);
}

void PlaySubscene::EnterEnd() {
    // The board announces completion before it counts the final placements (their drops are
    // still pending), so the rating comes from the landings themselves and is frozen from here.
    CountLandings();
    if (m_playBoard) {
        // With 5 pieces and 7 landings this is -2, which rates 1. It replaces the last count the
        // board announced.
        m_moveCount = m_playBoard->MaxBlock() - m_landingCount;
        SetRating(RatingFor(m_moveCount, m_playBoard->MaxBlock()));
    }
    if (auto* service = Kestu::PlatformService::Instance()) {
        service->UpdateAchievement(m_level);
        service->ReportLeaderboard("Clear", m_level);
    }
    // Without a loaded record the level still ends and shows its result; only the saving is
    // skipped, with an error in the log.
    if (PlayerManager::IsValid()) {
        PlayerManager::ClearLevel(m_level, m_playTime, m_rating);
        PlayerManager::Save();
    } else {
        Kestu::Log::Error("The player record is not loaded; level " + std::to_string(m_level) + " is not recorded.");
    }
    if (auto* analytics = Kestu::AnalyticsManagecr::Instance()) analytics->ClearLevel(m_level);
    // The board is cleared last, after its landings and piece count have been used.
    if (m_playBoard) m_playBoard->ClearBoard();
}

// Holds the finished board for 1.5 s, then opens the result. Moving to the wait state ends these
// updates, so the screen opens once.
void PlaySubscene::UpdateEnd(double elapsed) {
    if (elapsed <= static_cast<double>(1.5f)) {
        rt::Wake::After(static_cast<double>(1.5f) - elapsed);  // a still board wakes for the result
        return;
    }
    PlayUISound("result");
    const int32_t seconds = static_cast<int32_t>(std::trunc(m_playTime));
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Result", {m_level, seconds, m_rating});
    SetState(STATE_WAIT);
}

// The wait state counts too: pieces can still be moved behind the result, and that must not alter
// the rating.
bool PlaySubscene::IsRatingFrozen() const { return IsState(STATE_END) || IsState(STATE_WAIT); }

void PlaySubscene::OnUpdateDropCount(int32_t count) {
    if (IsRatingFrozen()) return;
    m_moveCount = count;
    SetRating(RatingFor(count, m_playBoard ? m_playBoard->MaxBlock() : 0));
}

// The screen is told only of a change, so repeated drop counts with the same rating do not refresh
// it.
void PlaySubscene::SetRating(int32_t rating) {
    if (rating == m_rating) return;
    m_rating = rating;
    if (m_uiPlay) m_uiPlay->UpdateRating(rating);
}

void PlaySubscene::LateUpdate() {
    if (!IsRatingFrozen()) CountLandings();
}

// Counts the change from off the board to on it, not the pieces lying there. A piece that stays
// for 100 frames counts once; lifted, seen off the board and dropped again, it counts twice. A
// piece not seen before starts as off the board, so its first landing counts.
void PlaySubscene::CountLandings() {
    if (!m_playBoard) return;
    for (const Piece* p : m_playBoard->OnBoardPieces()) {
        const bool onBoard = p->m_status == Piece::Status::OnBoard;
        bool& was = m_onBoard[p];
        if (onBoard && !was) ++m_landingCount;
        was = onBoard;
    }
}

void PlaySubscene::OnShowHint() {
    // The hint is shown first and paid for afterwards, so a board with none to show costs nothing.
    // Debug mode shows hints free of charge.
    if (!m_playBoard || !m_playBoard->ShowHint()) return;
    if (IsDebugMode()) return;
    if (auto* analytics = Kestu::AnalyticsManagecr::Instance()) analytics->UseHint(m_level);
    if (!PlayerManager::IsValid()) return;
    PlayerManager::ConsumeHintPoints(1);
    PlayerManager::Save();
}

void PlaySubscene::OnComplete() {
    // A board completed again after the end (a piece lifted and dropped back) changes nothing.
    if (!IsState(STATE_PLAY)) return;
    SetState(STATE_END);
}

void PlaySubscene::OnReplay() { SetState(STATE_PREPARE); }

void PlaySubscene::OnNextLevel() {
    // Only the level number changes here; the prepare state reloads the board and resets time,
    // rating and landings, just as a replay does.
    m_level += 1;
    Kestu::Log::Trace("Next level - " + std::to_string(m_level));
    SetState(STATE_PREPARE);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::PlaySubscene, "Combyx.PlaySubscene") { type.Base<Combyx::FieldSubscene>(); }
