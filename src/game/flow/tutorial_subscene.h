#pragma once
#include <cstdint>

#include "game/flow/field_subscene.h"

namespace Combyx {

class PlayBoard;
class UITutorialPlay;

// Plays the two tutorial levels on the play board in its guided mode, one after the other, then
// opens the tutorial result. Nothing of it is recorded or reported.
class TutorialSubscene : public FieldSubscene {
public:
    RT_COMPONENT(TutorialSubscene);

    void PreInitialize() override;
    void OnActive(const Args& args) override;
    void OnInactive() override;

    void OnComplete();
    void OnNextLevel();

private:
    void EnterPrepare();
    void UpdateEnd(double elapsed);

    UITutorialPlay* m_uiPlay = nullptr;
    PlayBoard* m_playBoard = nullptr;
};

}  // namespace Combyx
