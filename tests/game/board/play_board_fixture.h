#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/board_feedback.h"
#include "game/board/board_pointer.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/play_board_factory.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/event_defines.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "support/harness.h"

namespace board_testing {

// A play board built as the game builds it, with a pool, a scripted pointer and a record of the
// sounds, haptics and events it sends.
struct PlayBoardFixture : ::testing::Test {
    testing_support::Harness h;
    Combyx::PlayBoard* board = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> events;  // "COMPLETE" and "DROP n" in arrival order
    int haptics = 0;

    PlayBoardFixture() {
        rt::GameObject::Create("Pool")->AddComponent<Kestu::ObjectPoolManager>();
        Kestu::Scene::InitializeSingleton();
        board = Combyx::PlayBoardFactory::Create();
        Combyx::BoardFeedback::SetSoundPlayer([this](std::string_view s) { sounds.emplace_back(s); });
        Combyx::BoardFeedback::SetHaptics([this](Combyx::BoardFeedback::Haptic) { ++haptics; });
        rt::Messenger::AddListener(Combyx::EventDefines::COMPLETE_LEVEL, [this] { events.push_back("COMPLETE"); }, this);
        rt::Messenger::AddListener<int32_t>(
            Combyx::EventDefines::UPDATE_DROP_COUNT,
            std::function<void(int32_t)>([this](int32_t n) { events.push_back("DROP " + std::to_string(n)); }), this);
    }
    ~PlayBoardFixture() override {
        rt::Messenger::RemoveAllOf(this);
        Combyx::BoardFeedback::ResetAll();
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

    // Presses the piece's centre tile, drags until the centre tile is at `target` (world) and
    // releases there. With settle, steps until every flight and the drop count are done.
    void Drag(Combyx::Piece* piece, const glm::vec3& target, bool settle = true) {
        Combyx::BoardPointer pointer(*board);
        const glm::vec3 start = piece->CenterTile()->Position();
        ASSERT_EQ(pointer.Pick(start) ? pointer.Pick(start)->GetPiece() : nullptr, piece);
        pointer.Down(start);
        const glm::vec3 finger = target - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
        pointer.Move((start + finger) / 2.0f);
        pointer.Move(finger);
        pointer.Up(finger);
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
