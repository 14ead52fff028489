/*
 * Drives the display during a level: hint points, running and best time, the star row and the
 * buttons around them. Opening subscribes to UPDATE_ASSETS and closing unsubscribes; m_initialized
 * marks the span between, in which light toggle changes count. A new level resets the stars and a
 * routine brings them in one by one, while UpdateRating drops those beyond the current rating.
 */
#include "game/screens/ui_level_play.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/services/ad_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/main_scene.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {
namespace {
// Without a configuration this is false, so the editor stays out of reach.
bool IsDebugMode() {
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    return config && config->m_isDebugMode;
}
// The tween's callbacks hold a reference to the image, so the image has to outlive the tween.
rt::Tween FadeImage(rt::UiImage& image, float alpha, float duration) {
    return rt::Tweens::To(
        &image, [&image] { return image.Alpha(); }, [&image](float a) { image.SetAlpha(a); }, alpha, duration);
}
}  // namespace

void UILevelPlay::OnOpen() {
    UIPlay::OnOpen();
    // Passing this as the owner lets OnClose remove the subscription, which would otherwise call
    // into a closed display.
    rt::Messenger::AddListener(EventDefines::UPDATE_ASSETS, [this] { UpdateAssetInfo(); }, this);
    // The editor is for debug builds; elsewhere its button stays hidden.
    if (m_editButton) m_editButton->gameObject().SetActive(IsDebugMode());
    UpdateAssetInfo();
    UpdateAdvertising(true);
    // Still not initialized: the toggle's own notification is ignored.
    if (m_lightToggle) m_lightToggle->SetIsOn(Kestu::Options::IsDaylight());
    m_initialized = true;
}

void UILevelPlay::OnClose() {
    m_initialized = false;
    rt::Messenger::RemoveListener(EventDefines::UPDATE_ASSETS, this);
    UIPlay::OnClose();
}

void UILevelPlay::UpdateAdvertising(bool isAutoCheck) {
    auto* ads = Kestu::ADManager::Instance();
    // Passing false hides the indicator whatever the ad state.
    const bool show = isAutoCheck && ads && ads->IsReadyToRewardAdvertising();
    if (m_advertisingIndicator) m_advertisingIndicator->SetActive(show);
}

void UILevelPlay::OnAdvertising() {
    MainScene* main = MainScene::Instance();
    if (!main) return;
    rt::Ref<UILevelPlay> self(this);
    main->ShowCommonRewardAdvertising([self](bool) {
        // The result is ignored: watched or not, the indicator follows whether another ad is
        // ready.
        if (UILevelPlay* hud = self.Get()) hud->UpdateAdvertising(true);
    });
}

void UILevelPlay::OnEdit() {
    // OnEdit is a registered operation that can be called without the button, so hiding the button
    // alone isn't enough.
    if (!IsDebugMode()) return;
    if (auto* manager = SubsceneManager::Instance()) manager->Activate("Edit", 0.3f, {m_level});
}

std::string UILevelPlay::FormatTime(int32_t s) {
    const int32_t hours = s / 3600;
    // The middle value is total minutes less those in the full hours: 3725 seconds gives 1, 62 -
    // 60 = 2 and 5, shown as 01:02:05.
    auto text = rt::Format("{0:00}:{1:00}:{2:00}", {hours, s / 60 - hours * 60, s % 60});
    return text ? *text.text : std::string();
}

void UILevelPlay::UpdatePlayTime(float seconds) {
    // Truncated, not rounded: 59.9 seconds still shows 00:00:59.
    if (m_currentPlayTimeText) m_currentPlayTimeText->SetText(FormatTime(static_cast<int32_t>(std::trunc(seconds))));
}

void UILevelPlay::UpdateLevelInfo(int32_t level) {
    UIPlay::UpdateLevelInfo(level);
    if (m_recordedPlayTimeText) {
        // No player record counts as 0, and so does a time under one second; both show a dash
        // below.
        const int32_t t = PlayerManager::IsValid() ? static_cast<int32_t>(std::trunc(PlayerManager::GetClearTime(level))) : 0;
        m_recordedPlayTimeText->SetText(t <= 0 ? std::string("-") : FormatTime(t));
    }
    for (rt::UiImage* star : m_starImages) {
        if (!star) continue;
        // Transform tweens left from the previous level would move the star away from the starting
        // pose set below.
        rt::Tweens::KillAll(star->transform());
        star->gameObject().SetActive(false);
        // The starting pose is transparent, 100 units low and half a turn round; StarEntrance
        // tweens each of these back to rest.
        star->SetColor(rt::Color{1, 1, 1, 0});
        star->transform().SetLocalPosition(glm::vec3(0, -100, 0));
        star->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    }
    StartRoutine(StarEntrance());
}

rt::Routine UILevelPlay::StarEntrance() {
    for (rt::UiImage* star : m_starImages) {
        if (!star) continue;
        star->gameObject().SetActive(true);
        rt::Transform& t = star->transform();
        FadeImage(*star, 1.0f, 1.0f);
        rt::Tweens::LocalRotate(t, glm::vec3(0.0f), 1.0f);
        rt::Tweens::LocalMoveY(t, 0.0f, 1.0f).SetEase(rt::Ease::OutQuad);
        rt::Tweens::Scale(t, 1.0f, 1.0f);
        // The next star starts while this one is still moving. With three stars they begin at 0,
        // 0.2 and 0.4 seconds, and the last settles at 1.4.
        co_await rt::Seconds{0.2f};
    }
}

void UILevelPlay::UpdateRating(int32_t rating) {
    Kestu::Log::Trace("RATING: " + std::to_string(rating));
    // The rating is the index of the last star kept: with three stars, rating 1 drops only index
    // 2, and rating -1 drops all three. The clamp matters because a lower value would turn into a
    // huge size_t and drop none.
    for (size_t i = static_cast<size_t>(std::max(rating + 1, 0)); i < m_starImages.size(); ++i) {
        rt::UiImage* star = m_starImages[i];
        // Inactive stars have either finished dropping or not yet entered, so there is nothing to
        // animate.
        if (star && star->gameObject().ActiveSelf()) StartRoutine(StarDrop(star));
    }
}

rt::Routine UILevelPlay::StarDrop(rt::UiImage* star) {
    rt::Transform& t = star->transform();
    FadeImage(*star, 0.0f, 1.0f);
    rt::Tweens::LocalMoveY(t, -150.0f, 1.0f).SetEase(rt::Ease::InQuad);
    rt::Tweens::LocalRotate(t, glm::vec3(0, 0, 270), 1.0f);
    // Matches the length of the three tweens, so the star is hidden only once it has faded and
    // fallen.
    co_await rt::Seconds{1.0f};
    star->gameObject().SetActive(false);
}

void UILevelPlay::UpdateAssetInfo() {
    if (!m_hintPointsText || !PlayerManager::IsValid()) return;
    if (auto text = rt::Format("{0:n0}", {PlayerManager::HintPoints()})) m_hintPointsText->SetText(*text.text);
}

void UILevelPlay::OnHint() {
    // With no points to spend, or no record to read them from, the player is sent to the shop. No
    // point is deducted here.
    if (!PlayerManager::IsValid() || PlayerManager::HintPoints() <= 0) return OnShop();
    rt::Messenger::Broadcast(EventDefines::SHOW_HINT);
}

void UILevelPlay::OnShop() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Shop");
}

void UILevelPlay::OnToggleLight(bool isOn) {
    // OnOpen sets the toggle from the stored option; without this test that would write the option
    // back and broadcast a change nobody made.
    if (!m_initialized) return;
    Kestu::Options::SetIsDaylight(isOn);
    rt::Messenger::Broadcast(EventDefines::UPDATE_OPTION_LIGHT);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UILevelPlay, "Combyx.UILevelPlay") {
    using U = Combyx::UILevelPlay;
    // Registered on top of UIPlay, whose OnOpen, OnClose and UpdateLevelInfo the overrides above
    // call as well.
    type.Base<Combyx::UIPlay>();
    type.Field("m_hintPointsText", &U::m_hintPointsText);
    type.Field("m_lightToggle", &U::m_lightToggle);
    type.Field("m_starImages", &U::m_starImages);
    type.Field("m_editButton", &U::m_editButton);
    type.Field("m_recordedPlayTimeText", &U::m_recordedPlayTimeText);
    type.Field("m_currentPlayTimeText", &U::m_currentPlayTimeText);
    type.Field("m_advertisingIndicator", &U::m_advertisingIndicator);
    type.Operation("OnHint", &U::OnHint);
    type.Operation("OnShop", &U::OnShop);
    type.Operation("OnToggleLight", &U::OnToggleLight);
    type.Operation("OnAdvertising", &U::OnAdvertising);
    type.Operation("OnEdit", &U::OnEdit);
}
