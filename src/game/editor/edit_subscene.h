#pragma once
#include <cstdint>

#include "game/editor/edit_model.h"
#include "game/flow/field_subscene.h"

namespace Combyx {

class EditBoard;
class UIEdit;

// The level editor's sub-scene ("Edit", debug builds only): loads a level into the edit board and
// steps between levels; its display is UIEdit. The banner advertisement is hidden while it is open.
class EditSubscene : public FieldSubscene {
public:
    RT_COMPONENT(EditSubscene);

    // Prev, Next and Replay reload behind a fade of this length.
    static constexpr float FADE_TIME = 0.1f;

    EditModel::Mode EditMode() const;
    void SetEditMode(EditModel::Mode mode);
    EditBoard* GetEditBoard() const { return m_editBoard; }
    UIEdit* GetUIEdit() const { return m_uiEdit; }

    void OnActive(const Args& args) override;
    void OnInactive() override;
    void Load();
    void SetStoneId(int32_t index);
    void SetPieceId(int32_t index);
    void OnPrevLevel();
    void OnNextLevel();
    // Reloads the level, dropping unsaved edits on purpose.
    void OnReplay();

private:
    // Runs `step` behind the screen fade (at once without a UI manager).
    void BehindFade(void (EditSubscene::*step)());
    void StepBack();
    void StepOn();

    UIEdit* m_uiEdit = nullptr;
    EditBoard* m_editBoard = nullptr;
};

}  // namespace Combyx
