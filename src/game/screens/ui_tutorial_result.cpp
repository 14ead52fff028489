/*
 * Shows the tutorial's result and decides where the game goes next. OnHome and OnPlay only record
 * the choice in m_isPlay and close; OnClose does the subscene switch. Opening resets the choice,
 * so closing without choosing play leads to the lobby.
 */
#include "game/screens/ui_tutorial_result.h"

#include <algorithm>

#include "game/flow/subscene_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

void UITutorialResult::OnOpen() {
    UILayer::OnOpen();
    const ResultEntrance entrance{m_starGroup, m_stars, m_resultText, m_backFx, m_subInfoCanvas};
    entrance.Hide();
    m_isPlay = false;
    // The back key is held off until the entrance routine calls its final callback, which uses a
    // Ref because the screen may be gone by then.
    m_closeByBackkey = false;
    rt::Ref<UITutorialResult> self(this);
    // Always three stars; the message keeps its authored text.
    StartRoutine(ResultEntrance::Run(entrance, 0.5f, 2, [self] {
        if (UITutorialResult* r = self.Get()) r->m_closeByBackkey = true;
    }));
}

void UITutorialResult::OnClose() {
    // Read before the base closes, so the choice stands whatever that call does.
    const bool play = m_isPlay;
    UILayer::OnClose();
    SubsceneManager* manager = SubsceneManager::Instance();
    if (!manager) return;
    if (!play) {
        manager->Activate("Lobby", 0.5f);
        return;
    }
    const ContentsConfigure* contents = ContentsConfigure::Instance();
    const int32_t last = PlayerManager::IsValid() ? PlayerManager::LastLevel() : 0;
    // The next level, capped at the maximum: with a maximum of 100, last 5 gives 6 and last 100
    // gives 100 again. Without a player manager, last is 0 and level 1 starts.
    const int32_t level = contents ? std::min(contents->m_maxLevel, last + 1) : last + 1;
    manager->Activate("Play", 0.3f, {level});
}

void UITutorialResult::OnHome() {
    // Once closing has begun the choice is fixed; a tap on the other button cannot change it.
    if (IsClosing()) return;
    m_isPlay = false;
    Close();
}

void UITutorialResult::OnPlay() {
    if (IsClosing()) return;
    m_isPlay = true;
    Close();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UITutorialResult, "Combyx.UITutorialResult") {
    using U = Combyx::UITutorialResult;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_starGroup", &U::m_starGroup);
    type.Field("m_stars", &U::m_stars);
    type.Field("m_resultText", &U::m_resultText);
    type.Field("m_backFx", &U::m_backFx);
    type.Field("m_subInfoCanvas", &U::m_subInfoCanvas);
    type.Operation("OnHome", &U::OnHome);
    type.Operation("OnPlay", &U::OnPlay);
}
