#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/board_feedback.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/event_defines.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/ui_system.h"
#include "support/harness_ui.h"
#include "game/board/board_scene.h"

namespace board_testing {

// The play board from its template on a 1080 × 1920 screen, with the event system, a pool, the
// harness's scripted pointer (each press, move and release is one frame; nothing is drawn) and
// a record of the sounds, haptics and events the board sends.
struct PlayBoardFixture : ::testing::Test {
    testing_support::Harness h;
    Combyx::PlayBoard* board = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> events;  // "COMPLETE" and "DROP n" in arrival order
    int haptics = 0;

    static std::string Resources() { return board_testing::Resources(); }

    PlayBoardFixture() {
        board_testing::SetUpBoardScene(h);
        board = Combyx::PlayBoard::Instantiate();
        Combyx::BoardFeedback::SetSoundPlayer([this](std::string_view s) { sounds.emplace_back(s); });
        Combyx::BoardFeedback::SetHaptics([this](Combyx::BoardFeedback::Haptic) { ++haptics; });
        rt::Messenger::AddListener(Combyx::EventDefines::COMPLETE_LEVEL, [this] { events.push_back("COMPLETE"); }, this);
        rt::Messenger::AddListener<int32_t>(
            Combyx::EventDefines::UPDATE_DROP_COUNT,
            std::function<void(int32_t)>([this](int32_t n) { events.push_back("DROP " + std::to_string(n)); }), this);
    }
    ~PlayBoardFixture() override {
        rt::UiSystem::Uninstall();
    }

    // Prepares and loads a level text, then lets the fly-in settle.
    void Load(const std::string& json) {
        board->Prepare();
        board->LoadImpl(Combyx::LevelData::Parse(json, "test"));
        h.StepSeconds(1.6f);
        sounds.clear();
    }

    Combyx::Piece* PieceById(int32_t id) const {
        for (Combyx::Piece* p : board->OnBoardPieces())
            if (p->Id() == id) return p;
        return nullptr;
    }
    glm::vec3 SlotWorld(glm::vec2 cell) const {
        const Combyx::Tile* t = board->Slots().Find(cell);
        return t ? t->Position() : glm::vec3(0.0f);
    }
    // The piece a press at this world point goes to, if any.
    Combyx::Piece* PieceUnder(const glm::vec3& world) const {
        std::vector<rt::RaycastResult> hits;
        rt::EventSystem::Current()->RaycastAll(h.WorldToScreen(glm::vec2(world)), hits);
        if (hits.empty()) return nullptr;
        rt::GameObject* handler = rt::EventSystem::FindHandlerObject(hits.front().gameObject, rt::PointerEvent::Down);
        const Combyx::Tile* tile = handler ? handler->GetComponent<Combyx::Tile>() : nullptr;
        // As the tile forwards it: to the tray piece whose own hexagon holds the point.
        return tile && tile->GetPiece() ? board->TouchTarget(tile->GetPiece(), glm::vec2(world)) : nullptr;
    }

    // The scripted pointer at world points.
    void Press(const glm::vec3& world) { h.PressWorld(glm::vec2(world)); }
    void MoveTo(const glm::vec3& world) { h.MoveTo(h.WorldToScreen(glm::vec2(world))); }
    void Release(const glm::vec3& world) { h.ReleaseWorld(glm::vec2(world)); }

    // Presses the piece's centre tile, drags until the centre tile is at `target` (world) and
    // releases there. With settle, steps until every flight and the drop count are done.
    void Drag(Combyx::Piece* piece, const glm::vec3& target, bool settle = true) {
        const glm::vec3 start = piece->CenterTile()->Position();
        ASSERT_EQ(PieceUnder(start), piece);
        Press(start);
        const glm::vec3 finger = target - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
        MoveTo((start + finger) / 2.0f);
        MoveTo(finger);
        Release(finger);
        if (settle) h.StepSeconds(1.2f);
    }
    void PlaceAt(Combyx::Piece* piece, glm::vec2 cell, bool settle = true) { Drag(piece, SlotWorld(cell), settle); }
};

// Two board pieces (a vertical pair and a pair across two columns), a stone, and an extra piece of
// the vertical pair's shape; three tray places far apart.
inline const char* SMALL_LEVEL = R"({
  "cellData": ["0,1,1,1", "0,1,1,2", "1,1,2,1", "1,1,3,1", "0,2,2,2", "2,3,0,0", "2,3,0,1"],
  "pivotData": ["0,2,3", "1,8,3", "2,14,3"]
})";

}  // namespace board_testing
