#pragma once
#include <cstdint>
#include <unordered_map>

#include "game/flow/field_subscene.h"

namespace Combyx {

class Piece;
class PlayBoard;
class UILevelPlay;

// Runs one level from loading to the result screen: six states on fixed steps, the play time,
// the rating from the placements, the record of the clear and the result screen.
class PlaySubscene : public FieldSubscene {
public:
    RT_COMPONENT(PlaySubscene);

    void PreInitialize() override;
    void OnActive(const Args& args) override;
    void OnInactive() override;

    void OnShowHint();
    void OnComplete();
    void OnReplay();
    void OnNextLevel();
    void OnUpdateDropCount(int32_t count);

    float PlayTime() const { return m_playTime; }
    int32_t Rating() const { return m_rating; }
    int32_t MoveCount() const { return m_moveCount; }
    // Pieces that have landed on the board in this attempt, the pending drops included.
    int32_t LandingCount() const { return m_landingCount; }
    // The rating a remaining-drops count gives on a board of `maxBlock` pieces.
    static int32_t RatingFor(int32_t count, int32_t maxBlock);

protected:
    // Counts landings after the frame's tweens, before the next frame's touches can lift a piece.
    void LateUpdate() override;

private:
    void EnterPrepare();
    void EnterPlay();
    void EnterEnd();
    void UpdateEnd(double elapsed);
    void SetRating(int32_t rating);
    void CountLandings();
    bool IsRatingFrozen() const;

    UILevelPlay* m_uiPlay = nullptr;
    PlayBoard* m_playBoard = nullptr;
    float m_playTime = 0;
    int32_t m_moveCount = 0;
    int32_t m_rating = 2;
    int32_t m_landingCount = 0;
    std::unordered_map<const Piece*, bool> m_onBoard;
};

}  // namespace Combyx
