/*
 * Runs the title display. Each opening resets the start button, parks the update button beside its
 * place, asks for a version check and, where the region needs it, opens a terms screen on top. A
 * routine waits for the UI fade to end before reporting the intro ready. Pressing start plays a
 * fade and zoom and broadcasts GAME_START while they are still running.
 */
#include "game/screens/ui_intro.h"

#include <glm/vec3.hpp>

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/game_scenes.h"
#include "game/screens/version_check.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/button.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

void UIIntro::Awake() {
    UILayer::Awake();
    // Read once, before VerifyVersion first shifts the button. Taken on a later opening, it could
    // be the shifted position, and the button would end up another 200 units to the right.
    if (auto* r = m_updateButton ? dynamic_cast<rt::RectTransform*>(&m_updateButton->transform()) : nullptr) m_updateX = r->AnchoredPosition().x;
}

void UIIntro::OnOpen() {
    UILayer::OnOpen();
    // The display is cached: a second opening finds the button as the last start left it.
    ResetStartButton();
    VerifyVersion();
    CheckTermsAndPrivacy();
    rt::Behaviour::StartRoutine(ReportReady());
}

rt::Routine UIIntro::ReportReady() {
    // The manager is fetched again after every frame; if it goes away the loop ends and the intro
    // is still reported ready.
    while (auto* ui = Kestu::UI::UIManager::Instance()) {
        if (!ui->IsFading()) break;
        co_await rt::NextFrame{};
    }
    GameScenes::NotifyIntroReady();
}

void UIIntro::ResetStartButton() {
    if (!m_startButton) return;
    // A scale tween left from the last start would overwrite the scale set below.
    rt::Tweens::KillAll(m_startButton->transform());
    m_startButton->SetInteractable(true);
    m_startButton->transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* image = m_startButton->GetComponent<rt::UiImage>()) image->SetAlpha(1.0f);
}

void UIIntro::VerifyVersion() {
    auto* r = m_updateButton ? dynamic_cast<rt::RectTransform*>(&m_updateButton->transform()) : nullptr;
    if (!r) return;
    // A slide still running from an earlier opening would pull the button back out of its parked
    // position.
    rt::Tweens::KillAll(m_updateButton);
    m_updateButton->SetInteractable(false);
    r->SetAnchoredPosition({m_updateX + UPDATE_OFFSET, r->AnchoredPosition().y});
    rt::Ref<UIIntro> self(this);
    // The answer may come after this layer is gone, so the callback holds a Ref and looks the
    // button up again.
    VersionCheck::Verify([self](const std::string&) {
        UIIntro* intro = self.Get();
        auto* rect = intro ? dynamic_cast<rt::RectTransform*>(&intro->m_updateButton->transform()) : nullptr;
        if (!rect) return;
        intro->m_updateButton->SetInteractable(true);
        const float x = intro->m_updateX;
        // The button is the tween's target, which is how the KillAll above finds this slide on the
        // next opening.
        rt::Tweens::To(
            intro->m_updateButton, [rect] { return rect->AnchoredPosition().x; },
            [rect](float v) { rect->SetAnchoredPosition({v, rect->AnchoredPosition().y}); }, x, UPDATE_SLIDE_SECONDS)
            .SetEase(rt::Ease::OutBack);
    });
}

void UIIntro::CheckTermsAndPrivacy() {
    Kestu::Log::Trace("ISO Country - " + Kestu::Sys::SystemConfigure::UserLocaleCountryCode());
    if (Kestu::Options::TermsAndPrivacyAgreed()) return;
    // In other regions no screen opens and nothing is stored, so this choice is made again at the
    // next opening.
    const char* screen = Kestu::Sys::SystemConfigure::IsLocaleInEU()   ? "EUStipulation"
                         : Kestu::Sys::SystemConfigure::IsLocaleInKR() ? "KRStipulation"
                                                                       : nullptr;
    if (!screen) return;
    auto* ui = Kestu::UI::UIManager::Instance();
    // The agreement is stored when the layer closes. The Korean screen has already stored it by
    // the time its message is confirmed; setting it again changes nothing.
    if (Kestu::UI::UILayer* layer = ui ? ui->Open(screen) : nullptr)
        layer->OnClosedCallback = [] { Kestu::Options::SetTermsAndPrivacyAgreed(true); };
}

void UIIntro::OnStart() {
    // Disabled at once, so a second press can't start another routine and broadcast GAME_START
    // twice.
    if (m_startButton) m_startButton->SetInteractable(false);
    rt::Behaviour::StartRoutine(StartRoutine());
}

rt::Routine UIIntro::StartRoutine() {
    if (m_startButton) {
        if (auto* image = m_startButton->GetComponent<rt::UiImage>())
            rt::Tweens::To(
                image, [image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, 0.0f, 1.0f);
        rt::Tweens::Scale(m_startButton->transform(), 1.5f, 1.0f);
    }
    // Shorter than the one-second tweens, so the game starts while the button is still fading. The
    // wait also applies when there is no button.
    co_await rt::Seconds{0.35f};
    rt::Messenger::Broadcast(EventDefines::GAME_START);
}

void UIIntro::OnSetting() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Setting");
}

void UIIntro::OnUpdate() {
    Kestu::UI::UIManager::MessageBox("noti", "new_version_available", nullptr, "cancel", [] {
        if (auto* config = Kestu::Sys::SystemConfigure::Instance()) config->OpenMarketPage();
    }, "update");
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIIntro, "Combyx.UIIntro") {
    using U = Combyx::UIIntro;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_startButton", &U::m_startButton);
    type.Field("m_updateButton", &U::m_updateButton);
    type.Operation("OnStart", &U::OnStart);
    type.Operation("OnSetting", &U::OnSetting);
    type.Operation("OnUpdate", &U::OnUpdate);
}
