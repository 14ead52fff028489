#include "game/screens/ui_lobby.h"

#include <algorithm>

#include "framework/core/options.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/stage_list.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"

namespace Combyx {

void UILobby::Awake() {
    UILayer::Awake();
    if (m_lightToggle) m_lightToggle->SetIsOn(Kestu::Options::IsDaylight());
    if (m_stageListAdapter) m_stageListAdapter->OnSelectCallback = [this](int32_t level) { OnPlay(level); };
    m_initialized = true;
}

void UILobby::Start() {
    UILayer::Start();
    StartRoutine(ScrollLater());
}

rt::Routine UILobby::ScrollLater() {
    co_await rt::Seconds{0.1f};
    m_firstFrameDone = true;
    ScrollToAvailableStage();
}

void UILobby::OnEnable() {
    UILayer::OnEnable();
    if (!m_firstFrameDone) return;
    if (m_stageListAdapter) m_stageListAdapter->UpdateList();
    ScrollToAvailableStage();
}

void UILobby::ScrollToAvailableStage() {
    if (m_stageListAdapter) m_stageListAdapter->ScrollToStage(PlayerManager::AvailableLevel());
}

void UILobby::OnOpen() {
    UILayer::OnOpen();
    rt::Messenger::AddListener(EventDefines::UPDATE_DAILY_CHECK, [this] { UpdateDailyRewardStatus(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_ASSETS, [this] { UpdateAssetInfo(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_NO_ADS, [this] { UpdateNoAds(); }, this);
    UpdateAssetInfo();
    UpdateLatestLevel();
    UpdateDailyRewardStatus();
    if (PlayerManager::IsValid() && PlayerManager::IsNewDailyCheck()) OnDailyReward();
    UpdateNoAds();
}

void UILobby::OnClose() {
    rt::Messenger::RemoveAllOf(this);
    UILayer::OnClose();
}

int32_t UILobby::NextLevel() {
    const ContentsConfigure* contents = ContentsConfigure::Instance();
    const int32_t next = (PlayerManager::IsValid() ? PlayerManager::LastLevel() : 0) + 1;
    return contents ? std::min(contents->m_maxLevel, next) : next;
}

void UILobby::UpdateAssetInfo() {
    if (!m_hintPointsText || !PlayerManager::IsValid()) return;
    if (auto text = rt::Format("{0:n0}", {PlayerManager::HintPoints()})) m_hintPointsText->SetText(*text.text);
}

void UILobby::UpdateLatestLevel() {
    if (!m_latestLevelText) return;
    if (auto text = rt::Format("Level {0:n0}", {NextLevel()})) m_latestLevelText->SetText(*text.text);
}

void UILobby::UpdateNoAds() {
    if (m_noAdButton) m_noAdButton->gameObject().SetActive(!PlayerManager::IsNoAds());
}

void UILobby::OnDailyReward() {
    auto* ui = Kestu::UI::UIManager::Instance();
    // The daily reward screen may not exist in this build: nothing opens then.
    if (Kestu::UI::UILayer* layer = ui ? ui->Open("DailyReward") : nullptr) {
        rt::Ref<UILobby> self(this);
        layer->OnClosedCallback = [self] {
            if (UILobby* l = self.Get()) l->UpdateDailyRewardStatus();
        };
    }
}

void UILobby::OnShop() {
    auto* ui = Kestu::UI::UIManager::Instance();
    if (ui) ui->Open("Shop");
}

void UILobby::OnSetting() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Setting");
}

void UILobby::OnPlay(int32_t level) {
    if (auto* manager = SubsceneManager::Instance()) manager->Activate("Play", 0.3f, {level});
}

void UILobby::OnPlay() { OnPlay(NextLevel()); }

void UILobby::OnToggleLight(bool isOn) {
    if (!m_initialized) return;
    Kestu::Options::SetIsDaylight(isOn);
    rt::Messenger::Broadcast(EventDefines::UPDATE_OPTION_LIGHT);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UILobby, "Combyx.UILobby") {
    using U = Combyx::UILobby;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_lightToggle", &U::m_lightToggle);
    type.Field("m_hintPointsText", &U::m_hintPointsText);
    type.Field("m_noAdButton", &U::m_noAdButton);
    type.Field("m_latestLevelText", &U::m_latestLevelText);
    type.Field("m_stageListAdapter", &U::m_stageListAdapter);
    type.Operation("OnDailyReward", &U::OnDailyReward);
    type.Operation("OnShop", &U::OnShop);
    type.Operation("OnSetting", &U::OnSetting);
    type.Operation("OnPlay", static_cast<void (U::*)()>(&U::OnPlay));
    type.Operation("OnToggleLight", &U::OnToggleLight);
}
