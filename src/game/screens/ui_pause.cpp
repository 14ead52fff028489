/*
 * Holds game time at zero while the pause dialog is up and carries out its buttons. Home and Retry
 * first let the display underneath agree to be left, then close the dialog, then go through the
 * interstitial, and only after that switch to the lobby or broadcast the replay. Close restores
 * the time scale, while OnClose broadcasts RESUME.
 */
#include "game/screens/ui_pause.h"

#include "framework/core/options.h"
#include "framework/services/ad_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/screens/ui_play.h"
#include "runtime/core/messenger.h"
#include "runtime/core/ref.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/toggle.h"

namespace Combyx {
namespace {
// The interstitial decides when the action runs; without an ad manager it runs at once.
void AfterInterstitial(std::function<void()> action) {
    if (auto* ads = Kestu::ADManager::Instance()) ads->ShowInterstitial(std::move(action), false);
    else action();
}
// The display under the pause may ask first (the level editor, with unsaved edits).
void ConfirmLeave(std::function<void()> leave) {
    // Without a UI manager, or when the current HUD is not a UIPlay, there is nobody to ask and
    // the action runs at once.
    auto* ui = Kestu::UI::UIManager::IsValidInstance() ? Kestu::UI::UIManager::Instance() : nullptr;
    if (auto* hud = ui ? dynamic_cast<UIPlay*>(ui->CurrentHud()) : nullptr) hud->ConfirmLeave(std::move(leave));
    else leave();
}
}  // namespace

void UIPause::OnOpen() {
    // Stays false until the toggle shows the stored option, so a change callback raised by SetIsOn
    // is dropped instead of being saved and broadcast.
    m_initialized = false;
    UILayer::OnOpen();
    if (m_soundToggle) m_soundToggle->SetIsOn(!Kestu::Options::SoundOn());
    // With no argument, retry is allowed.
    const bool retryAllowed = Arguments().size() > 0 ? Arguments()[0].AsBool(true) : true;
    if (m_retryButton) m_retryButton->SetInteractable(retryAllowed);
    rt::Time::SetTimeScale(0);
    m_initialized = true;
}

void UIPause::Close() {
    rt::Time::SetTimeScale(1);
    UILayer::Close();
}

void UIPause::OnClose() {
    rt::Messenger::Broadcast(EventDefines::RESUME, rt::Messenger::Mode::Optional);
    UILayer::OnClose();
}

void UIPause::OnSoundToggle(bool isOn) {
    if (!m_initialized) return;
    Kestu::Options::SetSoundOn(!isOn);
    rt::Messenger::Broadcast(EventDefines::UPDATE_OPTIONS);
}

void UIPause::OnHowToPlay() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("HowToPlay");
}

void UIPause::OnHome() {
    // The confirmation may come after this dialog is gone, hence the Ref; the lobby switch still
    // goes ahead then.
    rt::Ref<UIPause> self(this);
    ConfirmLeave([self] {
        if (UIPause* pause = self.Get()) pause->Close();
        AfterInterstitial([] {
            if (auto* manager = SubsceneManager::Instance()) manager->Activate("Lobby", 0.5f);
        });
    });
}

void UIPause::OnRetry() {
    rt::Ref<UIPause> self(this);
    ConfirmLeave([self] {
        if (UIPause* pause = self.Get()) pause->Close();
        AfterInterstitial([] { rt::Messenger::Broadcast(EventDefines::REPLAY_LEVEL); });
    });
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIPause, "Combyx.UIPause") {
    using U = Combyx::UIPause;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_soundToggle", &U::m_soundToggle);
    type.Field("m_retryButton", &U::m_retryButton);
    type.Operation("OnSoundToggle", &U::OnSoundToggle);
    type.Operation("OnHowToPlay", &U::OnHowToPlay);
    type.Operation("OnHome", &U::OnHome);
    type.Operation("OnRetry", &U::OnRetry);
}
