/*
 * Guards the tutorial's skip. m_canSkip and the button's interactable state change together in
 * OnOpen, OnReady and OnEnd, and OnSkip tests the flag itself, so a call that does not come from
 * the button is refused too.
 */
#include "game/screens/ui_tutorial_play.h"

#include "framework/ui/ui_manager.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/player_manager.h"
#include "runtime/ui/button.h"

namespace Combyx {

void UITutorialPlay::OnOpen() {
    UIPlay::OnOpen();
    m_canSkip = false;
    if (m_skipButton) m_skipButton->SetInteractable(false);
}

void UITutorialPlay::OnReady() {
    m_canSkip = true;
    if (m_skipButton) m_skipButton->SetInteractable(true);
}

void UITutorialPlay::OnEnd() {
    m_canSkip = false;
    if (m_skipButton) m_skipButton->SetInteractable(false);
}

bool UITutorialPlay::Back() {
    auto* ui = Kestu::UI::UIManager::Instance();
    // A second back press while Pause is open does not open it again.
    if (ui && !ui->IsOpen("Pause")) ui->Open("Pause", {false});
    return true;
}

void UITutorialPlay::OnSkip() {
    SubsceneManager* manager = SubsceneManager::Instance();
    if (!m_canSkip || !manager) return;
    // Cleared before the switch starts, so a second tap cannot start another.
    m_canSkip = false;
    // Without a player manager, or with a last level of 0, level 1 starts.
    if (PlayerManager::IsValid() && PlayerManager::LastLevel() > 0) manager->Activate("Lobby", 0.5f);
    else manager->Activate("Play", 0.3f, Kestu::ArgumentList{1});
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UITutorialPlay, "Combyx.UITutorialPlay") {
    type.Base<Combyx::UIPlay>();
    type.Field("m_skipButton", &Combyx::UITutorialPlay::m_skipButton);
    type.Operation("OnSkip", &Combyx::UITutorialPlay::OnSkip);
}
