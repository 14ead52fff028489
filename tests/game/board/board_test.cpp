/*
 * Exercises the board's matching rules on pieces and slots built by hand, without loading a level.
 * Pieces go through GetMatchPositions to see which cells a shape covers at a new centre, and
 * through CheckMatchImpl to see which slots it snaps to from its world position. The slot map's
 * own key and order rules are checked last, since the nearest-slot search depends on them for
 * ties. Tests that create game objects construct a Harness first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board/board.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/slot_map.h"
#include "game/board/tile.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"

using Combyx::Board;
using Combyx::PlayBoard;
using Combyx::PlayPiece;
using Combyx::SlotMap;
using Combyx::Tile;

namespace {

using V = std::vector<glm::vec2>;

// A piece made by hand: tiles as children at their defining offsets, no pool.
PlayPiece* MakePiece(const V& cells, Board* board = nullptr) {
    auto* go = rt::GameObject::Create("Piece");
    auto* piece = go->AddComponent<PlayPiece>();
    piece->Initialize(board, 0, nullptr, cells);
    // The tile list keeps the order of cells, so its first tile is the centre, and matched
    // positions and slots can be compared index by index.
    for (const glm::vec2& c : cells) {
        auto* t = rt::GameObject::Create("T", &go->transform())->AddComponent<Tile>();
        t->SetSlotPosition(c);
        t->SetPiece(piece);
        piece->m_tileList.push_back(t);
    }
    return piece;
}

// Cell and world position are set independently, so a test can put slots at distances the grid
// would not give, such as cell (4,4) only 0.1 from cell (0,0).
Tile* MakeSlot(glm::vec2 cell, glm::vec3 world) {
    auto* t = rt::GameObject::Create("Slot")->AddComponent<Tile>();
    t->SetSlotPosition(cell);
    t->transform().SetPosition(world);
    return t;
}

struct TranslateCase {
    const char* what;
    V cells;          // defining cells; the first is the centre
    glm::vec2 target;
    V expected;
};

}  // namespace

TEST(Board, ShapeTranslationFollowsTheColumnParityRule) {
    testing_support::Harness h;
    // Offsets are taken from the centre cell. When the centre changes column parity, cells at an
    // odd column offset shift one row: up from even to odd, down from odd to even. In the first
    // case the offset is (1,0) and column 2 goes to 5, so the second cell is (6, 1+0+1) = (6,2);
    // in the fourth, 1 goes to 4 and gives (5, 1+0-1) = (5,0).
    const TranslateCase cases[] = {
        {"pair from even to odd column", {{2, 3}, {3, 3}}, {5, 1}, {{5, 1}, {6, 2}}},
        {"pair from even to even column", {{2, 3}, {3, 3}}, {4, 1}, {{4, 1}, {5, 1}}},
        {"left pair from even to odd column", {{2, 3}, {1, 3}}, {5, 1}, {{5, 1}, {4, 2}}},
        {"pair from odd to even column", {{1, 3}, {2, 3}}, {4, 1}, {{4, 1}, {5, 0}}},
        {"to column -1, odd by its lowest bit", {{0, 0}, {1, 0}}, {-1, 2}, {{-1, 2}, {0, 3}}},
        {"to column -3", {{0, 0}, {1, 0}}, {-3, 0}, {{-3, 0}, {-2, 1}}},
        {"offset -3 is odd too", {{4, 0}, {1, 0}}, {5, 0}, {{5, 0}, {2, 1}}},
        {"offset 2 is even: never shifted", {{2, 0}, {4, 0}}, {3, 0}, {{3, 0}, {5, 0}}},
        {"vertical bar, any column", {{0, 0}, {0, 1}, {0, 2}}, {7, 4}, {{7, 4}, {7, 5}, {7, 6}}},
        {"same column", {{3, 3}, {4, 4}, {2, 4}}, {3, 0}, {{3, 0}, {4, 1}, {2, 1}}},
    };
    auto* board = rt::GameObject::Create("Board")->AddComponent<PlayBoard>();
    for (const auto& c : cases) {
        PlayPiece* piece = MakePiece(c.cells);
        EXPECT_EQ(board->GetMatchPositions(*piece, c.target), c.expected) << c.what;
    }
}

TEST(Board, ShapeMovedAwayAndBackIsUnchanged) {
    testing_support::Harness h;
    auto* board = rt::GameObject::Create("Board")->AddComponent<PlayBoard>();
    // The centre column 3 is odd, so even targets shift the odd offsets and the way back must undo
    // it. For column 4, (4,2) moves to (5,5); its offset is then (1,-1), and returning gives row
    // 2-1+1 = 2 again.
    const V shape{{3, 2}, {4, 2}, {4, 3}, {2, 3}, {5, 3}, {1, 2}};
    for (int col = -5; col <= 9; ++col) {
        PlayPiece* piece = MakePiece(shape);
        const V moved = board->GetMatchPositions(*piece, {static_cast<float>(col), 6});
        PlayPiece* again = MakePiece(moved);
        EXPECT_EQ(board->GetMatchPositions(*again, shape.front()), shape) << "column " << col;
    }
}

TEST(Board, ComparePositionsIsOrderSensitive) {
    EXPECT_TRUE(Board::ComparePositions({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}));
    EXPECT_FALSE(Board::ComparePositions({{1, 2}, {3, 4}}, {{3, 4}, {1, 2}}));
    // A matching prefix is not enough; the lengths must agree too.
    EXPECT_FALSE(Board::ComparePositions({{1, 2}}, {{1, 2}, {3, 4}}));
}

TEST(Board, SnapNeedsTheCentreTileStrictlyWithinPointFourUnits) {
    testing_support::Harness h;
    auto* board = rt::GameObject::Create("Board")->AddComponent<PlayBoard>();
    SlotMap slots;
    slots.Add({0, 0}, MakeSlot({0, 0}, {0, 0, 0}));
    // The piece is defined at (5,5) while the slot is (0,0): snapping goes by world distance, not
    // by the cells the piece was made with.
    PlayPiece* piece = MakePiece({{5, 5}});
    const struct {
        float offset;
        bool match;
    } cases[] = {{0.0f, true}, {0.399f, true}, {0.4f, false}, {0.5f, false}};
    for (const auto& c : cases) {
        piece->transform().SetPosition({0.0f, c.offset, 0.0f});
        EXPECT_EQ(board->CheckMatchImpl(slots, piece), c.match) << c.offset;
        // The same piece is reused, so this also shows that each call starts its matches afresh:
        // the second hit still holds one slot, and the misses hold none.
        EXPECT_EQ(piece->m_matches.size(), c.match ? 1u : 0u) << c.offset;
    }
}

TEST(Board, NearestFreeSlotIsTheOnlyOneTried) {
    testing_support::Harness h;
    auto* board = rt::GameObject::Create("Board")->AddComponent<PlayBoard>();
    // A pair (0,0)-(0,1) whose centre sits between three slots in a row of column 0 and one apart.
    SlotMap slots;
    Tile* a = MakeSlot({0, 0}, {0.0f, 0.0f, 0});
    Tile* b = MakeSlot({0, 1}, {0.0f, 0.3f, 0});
    Tile* c = MakeSlot({4, 4}, {0.1f, 0.0f, 0});
    slots.Add({0, 0}, a);
    slots.Add({0, 1}, b);
    slots.Add({4, 4}, c);
    PlayPiece* piece = MakePiece({{0, 0}, {0, 1}});
    // Both a and c are 0.05 away, while b is about 0.3 away.
    piece->transform().SetPosition({0.05f, 0.0f, 0});

    // Tie between a and c: the first in map order wins, and the pair fits there.
    EXPECT_TRUE(board->CheckMatchImpl(slots, piece));
    ASSERT_EQ(piece->m_matches.size(), 2u);
    EXPECT_EQ(piece->m_matches[0], a);
    EXPECT_EQ(piece->m_matches[1], b);

    // A covered slot is never the nearest, even when closest.
    a->SetIsCovered(true);
    // Now a is 0.02 away but covered, c is 0.08 away and b about 0.3. Centring on c keeps column
    // parity, so the second cell would be (4,5).
    piece->transform().SetPosition({0.02f, 0.0f, 0});
    EXPECT_FALSE(board->CheckMatchImpl(slots, piece)) << "c is nearest free; (4,5) is no slot, nothing else is tried";
    // A failed match can leave the slots found before the gap in m_matches, so the return value
    // decides, not the size of the list.
    EXPECT_TRUE(piece->m_matches.size() == 1 && piece->m_matches[0] == c);

    // Covering the second cell of the shape fails the match too.
    a->SetIsCovered(false);
    b->SetIsCovered(true);
    piece->transform().SetPosition({0.0f, 0.0f, 0});
    EXPECT_FALSE(board->CheckMatchImpl(slots, piece));
}

TEST(Board, SlotMapKeepsInsertionOrderAndExactKeys) {
    SlotMap m;
    // A null tile is enough here, as only keys and order are checked.
    Tile* t = nullptr;
    EXPECT_TRUE(m.Add({3, 1}, t));
    EXPECT_TRUE(m.Add({-1, 0}, t));
    EXPECT_TRUE(m.Add({0, 0}, t));
    // The two zeros differ in their bits but compare equal, so a key hashed or compared by raw
    // bytes would break this. The refused key must not appear in the order below either.
    EXPECT_FALSE(m.Add({-0.0f, 0}, t)) << "-0 and 0 are one position";
    std::vector<glm::vec2> order;
    for (const auto& [p, tile] : m) order.push_back(p);
    EXPECT_EQ(order, (V{{3, 1}, {-1, 0}, {0, 0}}));
    // Keys are not truncated: (3.5,1) does not find (3,1).
    EXPECT_FALSE(m.Contains({3.5f, 1}));
}
