/*
 * Drives the board's hints on one small level: pieces are placed through the fixture, ShowHint is
 * asked for the next hint, and the ghost, the guiding finger, sounds and events are read back.
 * Each successful ShowHint adds one ghost to HintPieces, newest last, and points the finger from
 * CurPiece to that ghost. What a call picks depends on which pieces lie where and which are hinted
 * already, so the order of placements and hints within a test matters. In tutorial mode a landing
 * of the guided piece asks for the next hint by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/level_data.h"
#include "play_board_fixture.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/ui_image.h"

using board_testing::PlayBoardFixture;
using Combyx::Piece;
using Status = Combyx::Piece::Status;

namespace {

// A and B: vertical pairs (one shape); C: a single cell; X: an extra single.
const char* HINT_LEVEL = R"({
  "cellData": ["0,1,1,1", "0,1,1,2", "1,1,3,1", "1,1,3,2", "2,1,5,1", "3,3,0,0"],
  "pivotData": ["0,1,2", "1,5,2", "2,9,2", "3,13,2"]
})";

// Google Test builds a new fixture for each test, so loading in the constructor gives every test
// an unplayed level.
struct HintFixture : PlayBoardFixture {
    HintFixture() { Load(HINT_LEVEL); }
    // The numbers are the ids in the first field of HINT_LEVEL's cell entries; renumbering the
    // level means changing these accessors too.
    Piece* A() const { return PieceById(0); }
    Piece* B() const { return PieceById(1); }
    Piece* C() const { return PieceById(2); }
    Piece* X() const { return PieceById(3); }
    // Where the last ghost lies, as a cell, and whose colour it has.
    glm::vec2 LastGhostCell() const {
        // back() needs at least one ghost, so callers first assert that ShowHint succeeded.
        const Piece* g = board->HintPieces().back();
        return g->m_defaultPositions.front();
    }
    // Counts since the last sounds.clear(); tests clear the list to look at one later call alone.
    int HintSounds() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "hint")); }
};

}  // namespace

TEST_F(HintFixture, ShapeGroupsAreFoundInLevelOrder) {
    // The sample itself leads the list, although A comes before B in the level.
    EXPECT_EQ(board->FindPiecesWithSample(B()), (std::vector<Piece*>{B(), A()}));
    // An extra piece belongs to the group of its shape as well, which is why X can fill C's cell
    // in later tests.
    EXPECT_EQ(board->FindPiecesWithSample(C()), (std::vector<Piece*>{C(), X()}));
}

TEST_F(HintFixture, APieceOnAnotherPlaceOfItsShapeIsCorrectAndTheHintPointsElsewhere) {
    PlaceAt(B(), {1, 1});
    // Correctness goes by shape and not by id: B covers (1,1) and (1,2), the cells the level gives
    // to A.
    EXPECT_TRUE(board->IsCorrectlyPlaced(B()));
    ASSERT_TRUE(board->ShowHint());
    const Piece* ghost = board->HintPieces().back();
    EXPECT_EQ(ghost->Id(), A()->Id()) << "the asking piece's colour";
    EXPECT_EQ(LastGhostCell(), glm::vec2(3, 1)) << "B's own place, since A's is taken";
    EXPECT_EQ(ghost->transform().LocalPosition(), Combyx::Board::GetLocalPosition(3, 1));
    // CurPiece is the real piece the player should move, not the ghost.
    EXPECT_EQ(board->CurPiece(), A());
    EXPECT_TRUE(board->IsFingerRunning());
}

TEST_F(HintFixture, MisplacedPiecesComeFirstThenTheTray) {
    PlaceAt(C(), {3, 1});  // on B's place: wrong for a single
    // C is asked about before A and B, although both precede it in the level, because it already
    // lies wrongly on the board.
    ASSERT_TRUE(board->ShowHint());
    EXPECT_EQ(board->HintPieces().back()->Id(), C()->Id());
    EXPECT_EQ(LastGhostCell(), glm::vec2(5, 1));
    // C still lies wrongly, but a piece that has its ghost is passed over.
    ASSERT_TRUE(board->ShowHint());
    EXPECT_EQ(board->HintPieces().back()->Id(), A()->Id()) << "C is hinted now; A is first in the tray";
    EXPECT_EQ(LastGhostCell(), glm::vec2(1, 1));
    EXPECT_EQ(board->HintPieces().size(), 2u) << "hints accumulate";
    EXPECT_EQ(HintSounds(), 2);
}

TEST_F(HintFixture, AMisplacedPieceWithNoFreePlaceLeavesTheTurnToTheTray) {
    PlaceAt(X(), {5, 1});  // the extra single takes C's only place
    PlaceAt(C(), {3, 1});
    ASSERT_FALSE(board->IsCorrectlyPlaced(C()));
    // Asking for one given piece fails when the places of its shape are taken: X already lies on
    // (5,1), the one single cell.
    EXPECT_FALSE(board->ShowHint(C()));
    // Without an argument the search moves past C instead of giving up, and reaches the first tray
    // piece.
    ASSERT_TRUE(board->ShowHint());
    EXPECT_EQ(board->HintPieces().back()->Id(), A()->Id());
    EXPECT_EQ(LastGhostCell(), glm::vec2(1, 1));
}

TEST_F(HintFixture, NoHintWhenEveryPieceIsCorrectOrHinted) {
    ASSERT_TRUE(board->ShowHint());
    ASSERT_TRUE(board->ShowHint());
    ASSERT_TRUE(board->ShowHint());
    // Drops the three sounds of the successful hints, so the count below belongs to the refused
    // call alone.
    sounds.clear();
    EXPECT_FALSE(board->ShowHint()) << "A, B and C are hinted; X is extra";
    EXPECT_EQ(HintSounds(), 0);

    // These three placements fill the five board cells, so the level completes while X stays
    // unused.
    PlaceAt(A(), {1, 1});
    PlaceAt(B(), {3, 1});
    PlaceAt(C(), {5, 1});
    EXPECT_TRUE(board->HintPieces().empty()) << "completion removes the ghosts";
    sounds.clear();
    EXPECT_FALSE(board->ShowHint());
    EXPECT_EQ(HintSounds(), 0);
}

TEST_F(HintFixture, GhostsAndTheFingerAreNeverTouched) {
    ASSERT_TRUE(board->ShowHint());
    const Piece* ghost = board->HintPieces().back();
    // At 0.6 seconds the finger is shown and still rests at the piece, before its glide begins.
    h.StepSeconds(0.6f);
    // The ghost lies on an empty cell: a press there reaches nothing at all.
    std::vector<rt::RaycastResult> hits;
    // The ray cast takes screen coordinates, while the tile's position is in world space.
    rt::EventSystem::Current()->RaycastAll(h.WorldToScreen(glm::vec2(ghost->CenterTile()->Position())), hits);
    EXPECT_TRUE(hits.empty());
    // The finger waits over the tray piece and lets a press there through to the piece.
    ASSERT_TRUE(board->m_guideFinger->gameObject().ActiveInHierarchy());
    const glm::vec3 under = board->m_guideFinger->transform().Position();
    EXPECT_LT(glm::distance(under, A()->CenterPosition()), 0.05f);
    // The finger was just found within 0.05 of A's centre, so a finger that took touches would
    // hide A here.
    EXPECT_EQ(PieceUnder(A()->CenterTile()->Position()), A());
}

TEST_F(HintFixture, TutorialFollowsTheGuidedPiece) {
    // The argument picks the guide to show: with 1, guide 1 is active and guide 0 is not.
    board->SetTutorialMode(1);
    EXPECT_TRUE(board->IsTutorialMode());
    EXPECT_TRUE(board->m_tutorialGroup->ActiveSelf());
    EXPECT_FALSE(board->m_tutorialGuides[0]->ActiveSelf());
    EXPECT_TRUE(board->m_tutorialGuides[1]->ActiveSelf());
    std::vector<rt::RaycastResult> hits;
    rt::EventSystem::Current()->RaycastAll(h.WorldToScreen(glm::vec2(board->m_tutorialGuides[1]->transform().Position())), hits);
    EXPECT_TRUE(hits.empty()) << "the overlay lets touches through";

    ASSERT_TRUE(board->ShowHint());
    ASSERT_EQ(board->CurPiece(), A());
    EXPECT_TRUE(board->m_guideFinger->gameObject().ActiveSelf());

    // Picking a piece up hides the finger; a piece back in the tray restarts it.
    Drag(C(), SlotWorld({5, 1}) + glm::vec3(4, 0, 0));
    EXPECT_TRUE(board->IsFingerRunning());
    // C was dragged, yet the guide stays with A: a drop back in the tray does not change whose
    // turn it is.
    EXPECT_EQ(board->CurPiece(), A());

    // Another piece landing restarts the finger for the same guided piece.
    PlaceAt(C(), {5, 1});
    EXPECT_TRUE(board->IsFingerRunning());
    EXPECT_EQ(board->CurPiece(), A());

    // The guided piece landing anywhere moves on to the next hint.
    PlaceAt(A(), {3, 1});
    EXPECT_EQ(board->CurPiece(), B());
    // A took B's cells at (3,1), so B is sent to A's place. The swap is still a correct solution
    // because both are vertical pairs.
    EXPECT_EQ(LastGhostCell(), glm::vec2(1, 1));

    // The last piece completes first; the follow-up then finds nothing.
    PlaceAt(B(), {1, 1});
    EXPECT_NE(std::find(events.begin(), events.end(), "COMPLETE"), events.end());
    EXPECT_TRUE(board->HintPieces().empty());
    EXPECT_FALSE(board->IsFingerRunning());
    EXPECT_FALSE(board->m_tutorialGroup->ActiveSelf());

    // Prepare must also end the tutorial, or its mode would carry over into the next play.
    board->Prepare();
    EXPECT_FALSE(board->IsTutorialMode());
    EXPECT_FALSE(board->m_guideFinger->gameObject().ActiveSelf());
}

TEST_F(HintFixture, TheFingerGlidesFromThePieceToTheGhost) {
    ASSERT_TRUE(board->ShowHint());
    h.StepSeconds(0.6f);
    const glm::vec3 from = A()->CenterPosition();
    const glm::vec3 to = board->HintPiece()->CenterPosition();
    // Kept as a reference, so each Position() below reads where the finger is after the latest
    // step.
    rt::Transform& finger = board->m_guideFinger->transform();
    EXPECT_LT(glm::distance(finger.Position(), from), 0.05f) << "still waiting at the piece";
    // Now 1.8 seconds after the hint, which covers the wait at the piece and the whole glide.
    h.StepSeconds(1.2f);
    EXPECT_LT(glm::distance(finger.Position(), to), 0.05f) << "arrived at the ghost";
    // At 2.8 seconds a new round has begun; the wider tolerance of 0.3 accepts a finger that is
    // merely near the piece.
    h.StepSeconds(1.0f);
    EXPECT_LT(glm::distance(finger.Position(), from), 0.3f) << "the next round starts at the piece again";
}

TEST_F(HintFixture, TheHintLayerFadesInEachTimeItAppearsAndClearsAtOnce) {
    const auto* layer = board->m_hintPiecesAnchor->gameObject().GetComponent<rt::CanvasGroup>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->Alpha(), 0.0f);
    // Two rounds need four hints, but just three pieces can be hinted. The second round therefore
    // passes only if ClearHints also forgets which pieces had a ghost.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(board->ShowHint()) << round;
        // Three frames land partway through the fade, so the opacity must be strictly between 0
        // and 1.
        h.Step(3);
        EXPECT_GT(layer->Alpha(), 0.0f) << round;
        EXPECT_LT(layer->Alpha(), 1.0f) << "fading, round " << round;
        h.StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(layer->Alpha(), 1.0f) << round;
        ASSERT_TRUE(board->ShowHint()) << "a second ghost keeps the layer as it is";
        EXPECT_FLOAT_EQ(layer->Alpha(), 1.0f) << round;
        board->ClearHints();
        EXPECT_FLOAT_EQ(layer->Alpha(), 0.0f) << round;
        // Steps on after the clearing to catch a fade that is still running and would raise the
        // opacity again.
        h.Step(2);
        EXPECT_FLOAT_EQ(layer->Alpha(), 0.0f) << "nothing fades it back without a hint, round " << round;
    }
}

TEST_F(HintFixture, ALastLandingThatIsNotTheGuidedPieceLeavesTheFingerStill) {
    board->SetTutorialMode(0);
    ASSERT_TRUE(board->ShowHint());
    ASSERT_EQ(board->CurPiece(), A());
    PlaceAt(A(), {1, 1});  // guided: the next hint is B's
    ASSERT_EQ(board->CurPiece(), B());
    PlaceAt(B(), {3, 1});  // guided: the next is C's
    ASSERT_EQ(board->CurPiece(), C());
    // The extra single fills C's cell: the level completes with another piece than the guided one.
    PlaceAt(X(), {5, 1});
    ASSERT_NE(std::find(events.begin(), events.end(), "COMPLETE"), events.end());
    EXPECT_EQ(board->CurPiece(), nullptr) << "the hints are cleared, and with them what the finger pointed at";
    EXPECT_EQ(board->HintPiece(), nullptr);
    // C was the guided piece and never landed, so no follow-up hint may restart the finger after
    // completion.
    EXPECT_FALSE(board->IsFingerRunning());
    EXPECT_FALSE(board->m_guideFinger->gameObject().ActiveSelf());
    EXPECT_EQ(board->m_guideFinger->GetColor(), rt::Color::White().WithAlpha(0.0f)) << "hidden as white at opacity 0";
}
