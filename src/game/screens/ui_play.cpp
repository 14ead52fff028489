/*
 * Opens the pause dialog on the back key, shows the level number and turns the reset button into a
 * RESET_PIECES broadcast.
 */
#include "game/screens/ui_play.h"

#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/text.h"

namespace Combyx {

bool UIPlay::Back() {
    auto* ui = Kestu::UI::UIManager::Instance();
    if (ui && !ui->IsOpen("Pause")) ui->Open("Pause");
    return true;
}

void UIPlay::UpdateLevelInfo(int32_t level) {
    // Stored before the label check, so ShownLevel is right even without a label.
    m_level = level;
    if (!m_levelText) return;
    // n0 groups digits: 1234 gives "Level 1,234".
    if (auto text = rt::Format("Level {0:n0}", {level})) m_levelText->SetText(*text.text);
}

void UIPlay::OnReset() { rt::Messenger::Broadcast(EventDefines::RESET_PIECES); }

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIPlay, "Combyx.UIPlay") {
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_levelText", &Combyx::UIPlay::m_levelText);
    type.Operation("OnReset", &Combyx::UIPlay::OnReset);
    type.Operation("Back", &Combyx::UIPlay::Back);
}
