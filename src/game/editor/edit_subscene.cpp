/*
 * Runs the editor's level switching. Activation finds the board and the display, listens for the
 * replay, previous and next messages, and loads the level given in the arguments. Each message
 * then runs a step behind the screen fade, and every step ends in Load, which reads m_level.
 */
#include "game/editor/edit_subscene.h"

#include "framework/services/ad_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/editor/edit_board.h"
#include "game/editor/ui_edit.h"
#include "game/flow/event_defines.h"
#include "runtime/core/messenger.h"
#include "runtime/core/ref.h"

namespace Combyx {

EditModel::Mode EditSubscene::EditMode() const { return m_editBoard ? m_editBoard->EditMode() : EditModel::Mode::Piece; }

void EditSubscene::SetEditMode(EditModel::Mode mode) {
    if (m_editBoard) m_editBoard->SetEditMode(mode);
}

void EditSubscene::OnActive(const Args& args) {
    FieldSubscene::OnActive(args);
    if (Kestu::ADManager::IsValidInstance()) Kestu::ADManager::Instance()->HideBanner();
    // Both casts give null when the scene holds another type, so the other methods test these
    // pointers before use.
    m_uiEdit = dynamic_cast<UIEdit*>(Hud());
    m_editBoard = dynamic_cast<EditBoard*>(m_blockBoard);
    rt::Messenger::AddListener(EventDefines::REPLAY_LEVEL, [this] { OnReplay(); }, this);
    rt::Messenger::AddListener(EventDefines::PREV_LEVEL, [this] { OnPrevLevel(); }, this);
    rt::Messenger::AddListener(EventDefines::NEXT_LEVEL, [this] { OnNextLevel(); }, this);
    // The first argument must hold the level number; it is read without a check, and Load below
    // depends on it.
    SetLevel(static_cast<int32_t>(args[0].AsInt()));
    Load();
    if (m_uiEdit) m_uiEdit->SetSubscene(this);
}

void EditSubscene::OnInactive() {
    // Removes the three listeners added in OnActive, by the same names and owner; their lambdas
    // capture `this`.
    for (const char* name : {EventDefines::REPLAY_LEVEL, EventDefines::PREV_LEVEL, EventDefines::NEXT_LEVEL})
        rt::Messenger::RemoveListener(name, this);
    if (Kestu::ADManager::IsValidInstance()) Kestu::ADManager::Instance()->ShowBanner();
    FieldSubscene::OnInactive();
}

void EditSubscene::Load() {
    if (!m_editBoard) return;
    m_editBoard->Prepare();
    if (m_uiEdit) m_uiEdit->UpdateLevelInfo(m_level);
    m_editBoard->SetLevel(m_level);
    m_editBoard->LoadImpl(m_editBoard->LoadLevel(m_level));
}

void EditSubscene::SetStoneId(int32_t index) {
    if (m_editBoard) m_editBoard->SetStoneType(index);
}

void EditSubscene::SetPieceId(int32_t index) {
    if (m_editBoard) m_editBoard->SetPieceType(index);
}

void EditSubscene::OnPrevLevel() {
    // At level 0 the message is ignored and no fade starts.
    if (m_level > 0) BehindFade(&EditSubscene::StepBack);
}

void EditSubscene::OnNextLevel() { BehindFade(&EditSubscene::StepOn); }

void EditSubscene::OnReplay() { BehindFade(&EditSubscene::Load); }

// The number changes inside the fade call together with the load, so m_level stays at the shown
// level until then.
void EditSubscene::StepBack() {
    m_level -= 1;
    Load();
}

void EditSubscene::StepOn() {
    m_level += 1;
    Load();
}

void EditSubscene::BehindFade(void (EditSubscene::*step)()) {
    if (!Kestu::UI::UIManager::IsValidInstance()) return (this->*step)();
    auto* ui = Kestu::UI::UIManager::Instance();
    rt::Ref<EditSubscene> self(this);
    ui->FadeCall(
        [self, step] {
            // The call may come after the sub-scene is gone; the reference then gives null and the
            // step is dropped.
            if (EditSubscene* s = self.Get()) (s->*step)();
        },
        FADE_TIME);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::EditSubscene, "Combyx.EditSubscene") { type.Base<Combyx::FieldSubscene>(); }
