#include "app/driver/autoplay.h"

#include <cstdio>
#include <map>
#include <set>

#include "app/app_options.h"
#include "app/driver/game_driver.h"
#include "game/board/level_solver.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/field_subscene.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_result.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/ui/button.h"
#include "runtime/ui/scene_camera.h"

namespace app {
namespace {

using Combyx::Piece;
using Combyx::PlayBoard;

constexpr float BOARD_SETTLE = 1.2f;      // the board's fly-in before pieces take a drag
constexpr int DRAG_FRAMES = 8;            // a drag moves over this many frames
constexpr float STUCK_SECONDS = 120.0f;   // no level ends in this long: the run has stuck

// The record as if levels 1 .. from-1 were cleared with two stars, written before start-up reads it.
void SeedRecord(int from) {
    if (from <= 1) return;
    Combyx::PlayerManager::Initialize();
    if (!Combyx::PlayerManager::Load()) Combyx::PlayerManager::CreateNewPlayer();
    for (int level = 1; level < from; ++level) Combyx::PlayerManager::ClearLevel(level, 30.0f, 2);
    Combyx::PlayerManager::Save();
}

}  // namespace

std::string SubsceneState() {
    if (!Combyx::SubsceneManager::IsValidInstance()) return {};
    Combyx::Subscene* s = Combyx::SubsceneManager::Instance()->Current();
    return s && s->CurState() ? s->CurState()->Name() : std::string();
}

namespace {

std::string State() { return SubsceneState(); }

std::string SubsceneName() {
    if (!Combyx::SubsceneManager::IsValidInstance()) return {};
    Combyx::Subscene* s = Combyx::SubsceneManager::Instance()->Current();
    return s ? s->m_name : std::string();
}

PlayBoard* Board() { return dynamic_cast<PlayBoard*>(Combyx::Board::Instance()); }

glm::vec2 WorldToReference(glm::vec3 world) {
    return GameDriver::ToReference(rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen({world.x, world.y}));
}

bool Interactable(GameDriver& game, std::string_view path) {
    rt::GameObject* go = game.Find(path);
    const rt::Button* b = go ? go->GetComponent<rt::Button>() : nullptr;
    return b && b->Interactable() && go->ActiveInHierarchy();
}

}  // namespace

bool PlacePieces(GameDriver& game) {
    PlayBoard* board = Board();
    const Combyx::LevelData* level = board ? board->GetLevelData() : nullptr;
    if (!level) return false;
    Combyx::LevelSolver solver(*level);
    const Combyx::LevelSolver::Result solved = solver.Solve(1);
    if (solved.solution.empty()) return false;
    std::set<const Piece*> used;
    for (const auto& place : solved.solution) {
        if (State() != "play") break;
        Piece* piece = nullptr;
        for (Piece* p : board->OnBoardPieces())
            if (p->Id() == place.pieceId && !used.count(p)) {
                piece = p;
                break;
            }
        if (!piece || place.cells.empty()) continue;
        used.insert(piece);
        const Combyx::Tile* slot = board->Slots().Find(glm::vec2(place.cells.front()));
        if (!slot || !piece->CenterTile()) continue;
        const glm::vec3 start = piece->CenterTile()->Position();
        // The piece rides LIFT above the finger, so the finger goes that far below the place.
        const glm::vec3 finger = slot->Position() - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
        game.Drag(WorldToReference(start), WorldToReference(finger), DRAG_FRAMES * GameDriver::FRAME);
        game.Step(6);
    }
    return true;
}

namespace {

class Autoplay {
public:
    Autoplay(GameDriver& game, const AppOptions& options) : m_game(game), m_options(options) {}

    int Run() {
        long long lastProgress = m_game.Frames();
        while (!m_game.QuitRequested()) {
            if (m_options.count > 0 && m_played >= m_options.count) break;
            const int before = m_played + m_tutorials;
            Act();
            if (m_played + m_tutorials != before) lastProgress = m_game.Frames();
            if (m_game.Frames() - lastProgress > static_cast<long long>(STUCK_SECONDS / GameDriver::FRAME)) {
                std::fprintf(stderr, "autoplay: stuck on screen '%s' (sub-scene %s, state %s)\n", m_game.TopScreen().c_str(),
                             SubsceneName().c_str(), State().c_str());
                return 1;
            }
        }
        return m_failed ? 1 : 0;
    }

private:
    // One look at the game and one answer to it; each answer steps at least a frame.
    void Act() {
        const std::string top = m_game.TopScreen();
        if (top == "Intro" && Interactable(m_game, "Intro/Start")) return TapThenWait("Intro/Start", 1.0f);
        if (top == "Message") {
            std::printf("message box: the left button\n");  // the review box: not now
            return TapThenWait("Message/Content/Buttons/Left", 0.5f);
        }
        if (top == "DailyReward" && Interactable(m_game, "DailyReward/Content/Close"))
            return TapThenWait("DailyReward/Content/Close", 0.5f);
        if (top == "TutorialResult" && Interactable(m_game, "TutorialResult/Content/Lower/Play")) {
            ++m_tutorials;
            return TapThenWait("TutorialResult/Content/Lower/Play", 0.5f);
        }
        if (top == "Result") return OnResult();
        if (top == "Lobby" && SubsceneName() == "Lobby" && Interactable(m_game, "Lobby/Card/Play"))
            return TapThenWait("Lobby/Card/Play", 0.5f);
        if (State() == "play" && (SubsceneName() == "Play" || SubsceneName() == "Tutorial")) return PlayLevel();
        m_game.Step();
    }

    void TapThenWait(std::string_view path, float seconds) {
        if (const std::optional<glm::vec2> p = m_game.PointOf(path)) m_game.Tap(*p);
        m_game.StepSeconds(seconds);
    }

    void OnResult() {
        auto* result = dynamic_cast<Combyx::UIResult*>(m_game.OpenScreen("Result"));
        if (!result || !result->AcceptsInput()) return m_game.Step();
        if (result->Level() != m_reported) {
            m_reported = result->Level();
            ++m_played;
            const long long frames = m_game.Frames() - m_levelStart;
            std::printf("level %d: frames %lld, play time %d s, rating %d\n", result->Level(), frames, result->PlayTime(),
                        result->Rating());
            std::fflush(stdout);
            if (result->Rating() != 2) {
                std::fprintf(stderr, "autoplay: level %d ended with rating %d, not 2\n", result->Level(), result->Rating());
                m_failed = true;
            }
            if (m_options.count > 0 && m_played >= m_options.count) return;
        }
        // After the last level (Next disabled) home, and again from level 1.
        if (Interactable(m_game, "Result/Content/Lower/Next")) return TapThenWait("Result/Content/Lower/Next", 0.5f);
        m_restart = true;
        TapThenWait("Result/Content/Lower/Home", 1.0f);
        if (m_restart && SubsceneName() == "Lobby" && Combyx::SubsceneManager::IsValidInstance()) {
            // The lobby's card offers no level beyond the last; the list starts the first again.
            Combyx::SubsceneManager::Instance()->Activate("Play", 0.5f, {1});
            m_restart = false;
        }
    }

    // Solves the level on the board and drags every piece onto its place.
    void PlayLevel() {
        PlayBoard* board = Board();
        const Combyx::LevelData* level = board ? board->GetLevelData() : nullptr;
        if (!level) return m_game.Step();
        const int32_t number = board->Level();
        if (number != m_playing) {
            m_playing = number;
            m_levelStart = m_game.Frames();
            m_reported = 0;
            if (SubsceneName() == "Tutorial") std::printf("tutorial %d\n", number);
            m_game.StepSeconds(BOARD_SETTLE);
            m_attempts = 0;
        }
        if (++m_attempts > 3) {
            std::fprintf(stderr, "autoplay: level %d: the pieces do not go onto their places\n", number);
            m_failed = true;
            m_playing = -1;
            return m_game.Step();
        }
        if (!PlacePieces(m_game)) {
            std::fprintf(stderr, "autoplay: level %d has no solution\n", number);
            m_failed = true;
            return m_game.Step();
        }
        m_game.StepSeconds(1.0f);
    }

    GameDriver& m_game;
    const AppOptions& m_options;
    int m_played = 0, m_tutorials = 0;
    int32_t m_playing = -1, m_reported = 0;
    int m_attempts = 0;
    long long m_levelStart = 0;
    bool m_failed = false, m_restart = false;
};

}  // namespace

int RunAutoplay(const AppOptions& options) {
    GameDriver game(options, [&] { SeedRecord(options.from); });
    if (!game.Started()) return 1;
    return Autoplay(game, options).Run();
}

}  // namespace app
