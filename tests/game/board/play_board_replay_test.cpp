// Every shipped level played through the play board as a player would: one solver solution, each
// piece dragged with the pointer from its tray tile onto its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board/level_solver.h"
#include "play_board_fixture.h"
#include "runtime/core/paths.h"

using board_testing::PlayBoardFixture;
using Combyx::Piece;
using Status = Combyx::Piece::Status;

namespace {

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    const auto dir = std::filesystem::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().stem().string();
        if (name.rfind("level_", 0) == 0) levels.push_back(std::stoi(name.substr(6)));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::vector<glm::vec2> Floats(const std::vector<glm::ivec2>& cells) {
    std::vector<glm::vec2> out;
    for (const glm::ivec2& c : cells) out.emplace_back(static_cast<float>(c.x), static_cast<float>(c.y));
    return out;
}

}  // namespace

TEST_F(PlayBoardFixture, OneSolutionOfEveryShippedLevelPlaysThroughTheBoard) {
    rt::Paths::SetResourceRoot(Resources());
    const std::vector<int> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 270u);
    for (int level : levels) {
        board->Prepare();
        board->Load(level);
        h.StepSeconds(1.6f);  // the cells fly in; slots are where they belong after it
        events.clear();
        ASSERT_NE(board->GetLevelData(), nullptr) << level;
        Combyx::LevelSolver solver(*board->GetLevelData());
        const auto result = solver.Solve(1);
        ASSERT_EQ(result.solutions, 1u) << "level " << level << " has a solution";

        std::vector<Piece*> used;
        for (const auto& placement : result.solution) {
            Piece* piece = PieceById(placement.pieceId);
            ASSERT_NE(piece, nullptr) << level;
            ASSERT_EQ(piece->m_status, Status::OnBottom) << level;
            const std::vector<glm::vec2> cells = Floats(placement.cells);
            // Down on its tray tile, two moves, up with the centre tile over its place.
            const glm::vec3 start = piece->CenterTile()->Position();
            ASSERT_EQ(PieceUnder(start), piece) << "level " << level << " piece " << placement.pieceId;
            Press(start);
            const glm::vec3 finger = SlotWorld(cells.front()) - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
            MoveTo((start + finger) / 2.0f);
            MoveTo(finger);
            // The guides lie on exactly the cells the piece will cover.
            ASSERT_EQ(board->GuideList().size(), cells.size()) << "level " << level << " piece " << placement.pieceId;
            for (size_t i = 0; i < cells.size(); ++i)
                EXPECT_NEAR(glm::distance(board->GuideList()[i]->transform().Position(), SlotWorld(cells[i])), 0.0f, 1e-4f)
                    << "level " << level << " piece " << placement.pieceId << " cell " << i;
            Release(finger);
            for (int i = 0; i < 30 && piece->m_status != Status::OnBoard; ++i) h.Step(1);
            ASSERT_EQ(piece->m_status, Status::OnBoard) << "level " << level << " piece " << placement.pieceId;
            EXPECT_EQ(piece->m_positionOnBoard, cells) << "level " << level << " piece " << placement.pieceId;
            used.push_back(piece);
        }
        h.StepSeconds(0.15f);
        EXPECT_EQ(std::count(events.begin(), events.end(), "COMPLETE"), 1) << "level " << level;
        for (const auto& [pos, tile] : board->Slots()) EXPECT_TRUE(tile->IsCovered()) << "level " << level;
        // Every covered slot is one a placed piece holds, and no slot twice.
        size_t covered = 0;
        for (const Piece* p : used) covered += p->m_positionOnBoard.size();
        EXPECT_EQ(covered, board->Slots().size()) << "level " << level;
        if (HasFailure()) break;
    }
}
