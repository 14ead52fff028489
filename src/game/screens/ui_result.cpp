/*
 * Presents a finished level's result and carries the player's choice of retry, home or next
 * through to the scene change. OnOpen fills the labels and starts the entrance, whose end sets
 * m_closeByBackkey and so unlocks the buttons. Close(type) records the choice, Close() may put the
 * review question in between, and OnClose may show an interstitial. OnPostProcess then acts on the
 * recorded choice and ends with the base OnClose. Callbacks hold a Ref because the screen may be
 * gone when they run.
 */
#include "game/screens/ui_result.h"

#include <string>

#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/services/ad_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/board/board.h"
#include "game/flow/event_defines.h"
#include "game/flow/main_scene.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_level_play.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

ResultEntrance UIResult::Entrance() const {
    return ResultEntrance{m_starGroup, m_stars, m_resultText, m_backFx, m_subInfoCanvas};
}

void UIResult::OnOpen() {
    UILayer::OnOpen();
    // Home is what happens if the plain Close() is called without a button having chosen an
    // action.
    m_closeAction = CloseActionType::Home;
    m_isDisableAdverstising = false;
    m_level = static_cast<int32_t>(Arguments()[0].AsInt());
    m_playTime = static_cast<int32_t>(Arguments()[1].AsInt());
    m_rating = static_cast<int32_t>(Arguments()[2].AsInt());
    if (m_levelText)
        if (auto text = rt::Format("Level {0:n0}", {m_level})) m_levelText->SetText(*text.text);
    if (m_timeText) m_timeText->SetText(UILevelPlay::FormatTime(m_playTime));
    const ResultEntrance entrance = Entrance();
    entrance.Hide();
    UpdateNoAds();
    if (auto* ads = Kestu::ADManager::Instance()) ads->ShowBanner();
    if (m_resultText)
        if (const ContentsConfigure* contents = ContentsConfigure::Instance())
            m_resultText->SetText(contents->GetRatingMessage(m_rating));
    // Next is disabled when the following level is not available, for example after the last one.
    if (m_nextButton) m_nextButton->SetInteractable(Board::IsAvailableLevel(m_level + 1));
    // Besides the back key, this flag gates Close(type) and the no-ads purchase. The callback
    // given to the entrance sets it to true.
    m_closeByBackkey = false;
    if (m_captureBackground) m_captureBackground->SetEnabled(false);
    rt::Ref<UIResult> self(this);
    StartRoutine(ResultEntrance::Run(entrance, 0.5f, m_rating, [self] {
        if (UIResult* r = self.Get()) r->m_closeByBackkey = true;
    }));
}

void UIResult::Close(CloseActionType type) {
    if (IsClosing() || !m_closeByBackkey) return;
    m_closeAction = type;
    Close();
}

void UIResult::Close() {
    if (IsClosing()) return;
    // The question is skipped if it was already asked, if the device is offline, or below
    // ASSESMENT_LEVEL; a result at exactly that level does ask.
    if (PlayerManager::IsAssessmentComplete() || !Kestu::Sys::Device::InternetReachable() ||
        m_level < ContentsConfigure::ASSESMENT_LEVEL) {
        UILayer::Close();
        return;
    }
    // Asked once per player: the answer is stored before the box opens.
    m_isDisableAdverstising = true;
    PlayerManager::SetIsAssessmentComplete(true);
    PlayerManager::Save();
    rt::Ref<UIResult> self(this);
    Kestu::UI::UIManager::MessageBox(
        "noti", "review_guide",
        [self] {
            // Calls the base Close directly, since the checks in the override have already been
            // passed.
            if (UIResult* r = self.Get()) r->UILayer::Close();
        },
        "no",
        [self] {
            if (UIResult* r = self.Get()) r->StartRoutine(r->ReviewRoutine());
        },
        "yes");
}

rt::Routine UIResult::ReviewRoutine() {
    if (auto* config = Kestu::Sys::SystemConfigure::Instance()) config->OpenMarketPage();
    // The store page is requested first and the screen starts closing half a second later.
    co_await rt::Seconds{0.5f};
    UILayer::Close();
}

void UIResult::OnClose() {
    // No interstitial follows the review question. The comparison includes the threshold, so
    // advertisements start only once LastLevel is above it.
    if (m_isDisableAdverstising || PlayerManager::LastLevel() <= ContentsConfigure::MIN_INTERSTITIAL_ADS_STAGE) {
        OnPostProcess();
        return;
    }
    auto* ads = Kestu::ADManager::Instance();
    if (!ads) return OnPostProcess();
    // The screen stays on the stack, unseen, until the advertisement is over.
    rt::Ref<UIResult> self(this);
    ads->ShowInterstitial(
        [self] {
            if (UIResult* r = self.Get()) r->OnPostProcess();
        },
        false);
}

void UIResult::OnPostProcess() {
    // Next broadcasts from inside a fade, Home lets the subscene manager do the fade, and Retry
    // broadcasts at once.
    switch (m_closeAction) {
        case CloseActionType::Next:
            if (auto* ui = Kestu::UI::UIManager::Instance())
                ui->FadeCall([] { rt::Messenger::Broadcast(EventDefines::NEXT_LEVEL); }, 0.5f);
            break;
        case CloseActionType::Home:
            if (auto* manager = SubsceneManager::Instance()) manager->Activate("Lobby", 0.5f);
            break;
        case CloseActionType::Retry: rt::Messenger::Broadcast(EventDefines::REPLAY_LEVEL); break;
    }
    // The base OnClose is called only here, so each path through OnClose has to reach this method
    // for the screen to finish closing.
    UILayer::OnClose();
}

void UIResult::OnShare() {
    if (m_captureBackground) m_captureBackground->SetEnabled(true);
    auto* ui = Kestu::UI::UIManager::Instance();
    if (!ui) return;
    rt::Ref<UIResult> self(this);
    // The background is switched on just for the picture. The capture result is ignored, so a
    // failed capture also leads to hiding it, either through ShareApps or directly when there is
    // no main scene.
    ui->TakeScreenShot("share.jpg", m_captureGroupRect, [self](bool) {
        MainScene* main = MainScene::Instance();
        auto hideBackground = [self] {
            if (UIResult* r = self.Get(); r && r->m_captureBackground) r->m_captureBackground->SetEnabled(false);
        };
        if (main) main->ShareApps("share.jpg", hideBackground);
        else hideBackground();
    });
}

void UIResult::OnPurchasNoAds() {
    if (IsClosing() || !m_closeByBackkey) return;
    MainScene* main = MainScene::Instance();
    if (!main) return;
    rt::Ref<UIResult> self(this);
    // The purchase result is not used; the button's visibility is read again from PlayerManager,
    // which gives the right state either way.
    main->PurchaseNoAds([self](bool) {
        if (UIResult* r = self.Get()) r->UpdateNoAds();
    });
}

void UIResult::UpdateNoAds() {
    if (m_noAdButton) m_noAdButton->gameObject().SetActive(!PlayerManager::IsNoAds());
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIResult, "Combyx.UIResult") {
    using U = Combyx::UIResult;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_starGroup", &U::m_starGroup);
    type.Field("m_stars", &U::m_stars);
    type.Field("m_resultText", &U::m_resultText);
    type.Field("m_levelText", &U::m_levelText);
    type.Field("m_timeText", &U::m_timeText);
    type.Field("m_backFx", &U::m_backFx);
    type.Field("m_nextButton", &U::m_nextButton);
    type.Field("m_noAdButton", &U::m_noAdButton);
    type.Field("m_subInfoCanvas", &U::m_subInfoCanvas);
    type.Field("m_captureBackground", &U::m_captureBackground);
    type.Field("m_captureGroupRect", &U::m_captureGroupRect);
    // These three are the header's one-line wrappers around Close(type), so presses before the
    // entrance ends do nothing.
    type.Operation("OnRetry", &U::OnRetry);
    type.Operation("OnHome", &U::OnHome);
    type.Operation("OnNext", &U::OnNext);
    type.Operation("OnShare", &U::OnShare);
    type.Operation("OnPurchasNoAds", &U::OnPurchasNoAds);
}
