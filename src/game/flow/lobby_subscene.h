#pragma once
#include "game/flow/subscene.h"

namespace Combyx {

// The lobby: its display lists the levels; the sub-scene keeps the banner up and runs the daily
// check step when it becomes active.
class LobbySubscene : public Subscene {
public:
    RT_COMPONENT(LobbySubscene);

    void OnActive(const Args& args) override;
};

}  // namespace Combyx
