/*
 * Plays the game through its real screens and reports how each level ended. RunAutoplay starts a
 * GameDriver with a seeded record, then Autoplay::Run loops: one look at the top screen or the
 * sub-scene's state, one answer by tap, drag or plain step, until the count is reached, the run is
 * stuck or a quit is asked for. PlayLevel solves and places a level through PlacePieces; OnResult
 * counts it once its result is up. The two share the level numbers and the start frame, which
 * PlayLevel sets first.
 */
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
#include "runtime/core/object.h"
#include "runtime/core/transform.h"
#include "runtime/input/screen.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/raycast_result.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/toggle.h"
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
    // With 1 or less the stored record stays as it is; with from = 4, levels 1, 2 and 3 are
    // cleared. The settings must be open by now, so this runs as the driver's prepare step.
    if (from <= 1) return;
    Combyx::PlayerManager::Initialize();
    if (!Combyx::PlayerManager::Load()) Combyx::PlayerManager::CreateNewPlayer();
    for (int level = 1; level < from; ++level) Combyx::PlayerManager::ClearLevel(level, 30.0f, 2);
    Combyx::PlayerManager::Save();
}

}  // namespace

std::string SubsceneState() {
    // Instance() is asked for only behind this test. No manager, no sub-scene and no state all
    // give the empty string, which matches none of the names compared below.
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

// Null without a board and also when the current board is of another kind, so callers test the
// result.
PlayBoard* Board() { return dynamic_cast<PlayBoard*>(Combyx::Board::Instance()); }

glm::vec2 WorldToReference(glm::vec3 world) {
    return GameDriver::ToReference(rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen({world.x, world.y}));
}

bool Interactable(GameDriver& game, std::string_view path) {
    rt::GameObject* go = game.Find(path);
    const rt::Selectable* b = go ? go->GetComponent<rt::Selectable>() : nullptr;
    return b && b->Interactable() && go->ActiveInHierarchy();
}

// A point of the piece that a press reaches (tray pieces may overlap, or lie partly under a
// button or a panel): a tile's centre or a point near it; the centre tile's when none is.
glm::vec3 GripPoint(const Piece& piece) {
    // The piece must have a centre tile; PlacePieces tests that before it calls.
    const glm::vec3 centre = piece.CenterTile()->Position();
    const rt::EventSystem* events = rt::EventSystem::Current();
    if (!events) return centre;
    constexpr float NEAR = 0.12f;  // world units: inside a tray tile
    // The offsets are the outer loop, so all tile centres are tried before any point beside a
    // centre. A piece of 4 tiles costs at most 9 x 4 = 36 casts.
    const glm::vec2 offsets[] = {{0, 0}, {NEAR, 0}, {-NEAR, 0}, {0, NEAR}, {0, -NEAR}, {NEAR, NEAR}, {-NEAR, -NEAR}, {NEAR, -NEAR}, {-NEAR, NEAR}};
    std::vector<rt::RaycastResult> hits;
    for (const glm::vec2 offset : offsets)
        for (const Combyx::Tile* tile : piece.m_tileList) {
            const glm::vec3 w = tile->Position() + glm::vec3(offset, 0.0f);
            hits.clear();
            events->RaycastAll(rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen({w.x, w.y}), hits);
            if (hits.empty() || !hits.front().gameObject) continue;
            // The hit may be an object below the piece in the hierarchy, so its parents are
            // searched for the piece's own transform.
            for (const rt::Transform* t = &hits.front().gameObject->transform(); t; t = t->Parent())
                if (t == &piece.transform()) return w;
        }
    return centre;
}

}  // namespace

// The solution comes from the level data, not from how the pieces lie now, so a repeated call
// tries the same places again. True means a solution was found; pieces may still have been
// skipped, or play may have ended midway.
bool PlacePieces(GameDriver& game) {
    PlayBoard* board = Board();
    const Combyx::LevelData* level = board ? board->GetLevelData() : nullptr;
    if (!level) return false;
    Combyx::LevelSolver solver(*level);
    const Combyx::LevelSolver::Result solved = solver.Solve(1);
    if (solved.solution.empty()) return false;
    // When two pieces carry the same id, each gets a place of its own; without the set the first
    // would be dragged twice.
    std::set<const Piece*> used;
    for (const auto& place : solved.solution) {
        // A drag may end the level; further drags would then land on whatever is shown next.
        if (State() != "play") break;
        Piece* piece = nullptr;
        for (Piece* p : board->OnBoardPieces())
            if (p->Id() == place.pieceId && !used.count(p)) {
                piece = p;
                break;
            }
        if (!piece || place.cells.empty()) continue;
        used.insert(piece);
        // The first cell of a place stands for the piece's centre tile: the drag is aimed so that
        // this tile lands on that cell's slot.
        const Combyx::Tile* slot = board->Slots().Find(glm::vec2(place.cells.front()));
        if (!slot || !piece->CenterTile()) continue;
        // An off-centre grip shifts the target by as much. With the slot at x = 1.0 and a grip
        // 0.12 right of the centre tile, the finger goes to x = 1.12 and the centre tile still
        // lands at 1.0.
        const glm::vec3 start = GripPoint(*piece);
        // The piece rides LIFT above the finger, and keeps where on it the finger took it.
        const glm::vec3 finger = slot->Position() - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f) +
                                 (start - piece->CenterTile()->Position());
        // Drag turns this time back into 8 moves and adds a frame each for press and release; with
        // the 6 frames after it, a piece takes 16.
        game.Drag(WorldToReference(start), WorldToReference(finger), DRAG_FRAMES * GameDriver::FRAME);
        game.Step(6);
    }
    return true;
}

namespace {

bool IsOn(GameDriver& game, std::string_view path) {
    rt::GameObject* go = game.Find(path);
    const rt::Toggle* t = go ? go->GetComponent<rt::Toggle>() : nullptr;
    return t && t->IsOn();
}

class Autoplay {
public:
    Autoplay(GameDriver& game, const AppOptions& options) : m_game(game), m_options(options) {}

    int Run() {
        long long lastProgress = m_game.Frames();
        while (!m_game.QuitRequested() && !m_abort) {
            if (m_options.count > 0 && m_played >= m_options.count) break;
            const int before = m_played + m_tutorials;
            Act();
            if (m_played + m_tutorials != before) lastProgress = m_game.Frames();
            // Measured in game frames, not real time: about 7200 since the last result or
            // tutorial. Tutorials count as progress too, or a long row of them would look stuck.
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
        // The order matters: the screens on top are answered before the board is touched. A screen
        // whose button is not ready falls through to the later tests and, if none fits, to the
        // single step at the end.
        const std::string top = m_game.TopScreen();
        if (top == "Intro" && Interactable(m_game, "Intro/Start")) return TapThenWait("Intro/Start", 1.0f);
        if (top == "Message") return AnswerMessage();
        if (top == "ServiceSheet") {  // the stand-in interstitial: closed at once
            for (const char* path : {"ServiceSheet/Content/Buttons/Cancel", "ServiceSheet/Content/Buttons/Confirm"})
                if (Interactable(m_game, path)) {
                    std::printf("service sheet: %s\n", m_game.TextOf(std::string(path) + "/Label").value_or("").c_str());
                    return TapThenWait(path, 0.5f);
                }
        }
        // One tap a look: the first turns the switch on, a later one finds it on and presses
        // Confirm. Without the IsOn test the next look would turn it off again.
        if (top == "EUStipulation") {
            if (!IsOn(m_game, "EUStipulation/Content/Allow/Switch"))
                return TapThenWait("EUStipulation/Content/Allow/Switch", 0.3f);
            if (Interactable(m_game, "EUStipulation/Content/Confirm")) return TapThenWait("EUStipulation/Content/Confirm", 0.5f);
        }
        if (top == "KRStipulation") {
            for (const char* path : {"KRStipulation/Content/AgreeTerms/Switch", "KRStipulation/Content/AgreePrivacy/Switch"})
                if (!IsOn(m_game, path)) return TapThenWait(path, 0.3f);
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

    // A box's left button (the review box's "not now"), or its only one.
    void AnswerMessage() {
        for (const char* path : {"Message/Content/Buttons/Left", "Message/Content/Buttons/Right"})
            if (Interactable(m_game, path)) {
                std::printf("message box: %s\n", m_game.TextOf(std::string(path) + "/Label").value_or("").c_str());
                return TapThenWait(path, 0.5f);
            }
        m_game.Step();
    }

    // The tap takes 2 frames of its own, so 0.5 s makes 32 in all. When the path gives no point
    // the wait still runs, and the frame count moves on towards the stuck limit.
    void TapThenWait(std::string_view path, float seconds) {
        if (const std::optional<glm::vec2> p = m_game.PointOf(path)) m_game.Tap(*p);
        m_game.StepSeconds(seconds);
    }

    // Runs at each look while the result is on top. m_reported makes the first look count and
    // print the level; later ones go straight to the buttons.
    void OnResult() {
        auto* result = dynamic_cast<Combyx::UIResult*>(m_game.OpenScreen("Result"));
        if (!result || !result->AcceptsInput()) return m_game.Step();
        if (result->Level() != m_reported) {
            m_reported = result->Level();
            ++m_played;
            const long long frames = m_game.Frames() - m_levelStart;
            std::printf("level %d: frames %lld, play time %d s, rating %d, objects %zu\n", result->Level(), frames,
                        result->PlayTime(), result->Rating(), m_objectsAtStart);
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
        // Later tries at the same level come through here too, so the set-up is done when the
        // number changes. The start value -1 makes the first level count as new.
        if (number != m_playing) {
            m_playing = number;
            m_levelStart = m_game.Frames();
            m_reported = 0;
            if (SubsceneName() == "Tutorial") std::printf("tutorial %d\n", number);
            // Drags during the fly-in would not be taken, so 72 frames pass first; the objects are
            // counted after it for the same level state each time.
            m_game.StepSeconds(BOARD_SETTLE);
            m_objectsAtStart = rt::Object::LiveCount();  // a soak watches this stay flat
            m_attempts = 0;
        }
        // Calls 1 to 3 place the pieces and the fourth gives up. m_failed sets the exit code,
        // m_abort ends Run's loop.
        if (++m_attempts > 3) {
            // Said once; the run ends here rather than playing on around a level it cannot finish.
            std::fprintf(stderr, "autoplay: level %d: the pieces do not go onto their places\n", number);
            m_failed = m_abort = true;
            return;
        }
        if (!PlacePieces(m_game)) {
            std::fprintf(stderr, "autoplay: level %d has no solution\n", number);
            m_failed = true;
            return m_game.Step();
        }
        // Gives the last piece 60 frames to bring on the result. If the state is still "play"
        // after that, Act starts another try.
        m_game.StepSeconds(1.0f);
    }

    GameDriver& m_game;
    const AppOptions& m_options;
    int m_played = 0, m_tutorials = 0;
    // The level being played, -1 before the first, and the level whose result was counted last, 0
    // when none has been since the current level began.
    int32_t m_playing = -1, m_reported = 0;
    int m_attempts = 0;
    long long m_levelStart = 0;
    size_t m_objectsAtStart = 0;
    bool m_failed = false, m_restart = false, m_abort = false;
};

}  // namespace

int RunAutoplay(const AppOptions& options) {
    // The lambda runs inside the constructor, before the engine is made, so the record is in place
    // when the game starts.
    GameDriver game(options, [&] { SeedRecord(options.from); });
    if (!game.Started()) return 1;
    return Autoplay(game, options).Run();
}

}  // namespace app
