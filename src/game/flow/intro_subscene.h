#pragma once
#include "game/flow/subscene.h"

namespace Combyx {

// The first sub-scene: waits for the intro screen's start, then loads the player record and
// goes on to the tutorial (nothing cleared yet) or the lobby.
class IntroSubscene : public Subscene {
public:
    RT_COMPONENT(IntroSubscene);

    void OnActive(const Args& args) override;
    void OnInactive() override;
    void OnGameStart();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The record and the banner are needed by every sub-scene after this one, whichever way the
    // player leaves (the settings screen opens the tutorial without a start).
    void PrepareLeaving();
    bool m_prepared = false;
};

}  // namespace Combyx
