/*
 * Connects the settings popup to the stored options, the external pages and the sign-in service.
 * Opening copies each option, inverted, into its switch; flipping a switch stores the inverse and
 * broadcasts UPDATE_OPTIONS through OnApplyOption. Signing in or out ends with a fresh look at the
 * service state to choose which button shows. Withdrawing consent clears the agreed flag and
 * reopens the EU terms, whose closing sets it again.
 */
#include "game/screens/ui_setting.h"

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/services/platform_service.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/screens/ui_withdraw_consent.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"

namespace Combyx {
namespace {
// Returns null when there is no valid instance, so callers test the result before using it.
Kestu::Sys::SystemConfigure* Config() {
    return Kestu::Sys::SystemConfigure::IsValidInstance() ? Kestu::Sys::SystemConfigure::Instance() : nullptr;
}
Kestu::PlatformService* GameService() {
    return Kestu::PlatformService::IsValidInstance() ? Kestu::PlatformService::Instance() : nullptr;
}
// Deactivates the whole game object, so the button disappears instead of being greyed out. A
// button that was not assigned is skipped.
void SetShown(rt::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void UISetting::Awake() {
    UILayer::Awake();
    // The sign-in group is shown on Android only.
    if (m_signGroup) m_signGroup->SetActive(Kestu::Sys::Device::Platform() == Kestu::Sys::RuntimePlatform::Android);
}

void UISetting::OnOpen() {
    // Cleared on every open, because it is still true from the previous one. While false, the
    // switch handlers ignore changes caused by the SetIsOn calls below.
    m_initialized = false;
    UILayer::OnOpen();
    if (m_soundToggle) m_soundToggle->SetIsOn(!Kestu::Options::SoundOn());
    if (m_vibrationToggle) m_vibrationToggle->SetIsOn(!Kestu::Options::Vibration());
    if (m_pushToggle) m_pushToggle->SetIsOn(!Kestu::Options::AllowNotification());
    if (m_patternsToggle) m_patternsToggle->SetIsOn(!Kestu::Options::Patterns());
    if (m_versionText)
        m_versionText->SetText(Kestu::Table::TextTable::Localize("version") + " " + std::string(Kestu::Sys::Device::Version()));
    UpdateSignInOutState();
    // Uses the same EU test as OpenGDPRGuide, so the button shows only where the terms can be
    // opened again.
    SetShown(m_withDrawButton, Kestu::Sys::SystemConfigure::IsLocaleInEU());
    m_initialized = true;
}

void UISetting::OnSoundToggle(bool isOn) {
    if (!m_initialized) return;
    // Switching the toggle on passes true and stores false, which mutes the sound. The other three
    // handlers invert in the same way.
    Kestu::Options::SetSoundOn(!isOn);
    OnApplyOption();
}

void UISetting::OnVibrationToggle(bool isOn) {
    if (!m_initialized) return;
    Kestu::Options::SetVibration(!isOn);
    OnApplyOption();
}

void UISetting::OnPushToggle(bool isOn) {
    if (!m_initialized) return;
    Kestu::Options::SetAllowNotification(!isOn);
    OnApplyOption();
}

void UISetting::OnPatternsToggle(bool isOn) {
    if (!m_initialized) return;
    Kestu::Options::SetPatterns(!isOn);
    OnApplyOption();
}

// Virtual and shared by the four switch handlers, so a derived popup can change what follows an
// option change in one place.
void UISetting::OnApplyOption() { rt::Messenger::Broadcast(EventDefines::UPDATE_OPTIONS); }

void UISetting::OnHowToPlay() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("HowToPlay");
    Close();
}

void UISetting::OnTutorials() {
    // The popup closes before the tutorial subscene is activated.
    Close();
    if (SubsceneManager::IsValidInstance()) SubsceneManager::Instance()->Activate("Tutorial", TUTORIAL_FADE);
}

void UISetting::OnFanPage() {
    if (auto* c = Config()) c->OpenFanPage();
}

void UISetting::OnReview() {
    if (auto* c = Config()) c->OpenMarketPage();
}

void UISetting::OnPrivacyPolicy() {
    if (auto* c = Config()) c->OpenPrivacyPolicyPage();
}

void UISetting::OnSignIn() {
    Kestu::PlatformService* service = GameService();
    if (!service || service->IsSignedIn()) return;
    auto* ui = Kestu::UI::UIManager::Instance();
    // Progress is shown before the request and hidden in its callback whatever the result. Hiding
    // it does not depend on the popup, so the indicator goes away even if the popup has been
    // destroyed meanwhile.
    if (ui) ui->ShowProgress(true, false);
    rt::Ref<UISetting> self(this);
    service->SignIn([self](bool) {
        if (auto* ui = Kestu::UI::UIManager::IsValidInstance() ? Kestu::UI::UIManager::Instance() : nullptr)
            ui->ShowProgress(false, false);
        if (UISetting* s = self.Get()) s->UpdateSignInOutState();
    });
}

void UISetting::OnSignOut() {
    Kestu::PlatformService* service = GameService();
    if (!service || !service->IsSignedIn()) return;
    service->SignOut();
    UpdateSignInOutState();
}

void UISetting::UpdateSignInOutState() {
    if (!m_signInButton && !m_signOutButton) return;
    // A missing service counts as signed out, which leaves the sign-in button visible.
    const bool signedIn = GameService() && GameService()->IsSignedIn();
    SetShown(m_signInButton, !signedIn);
    SetShown(m_signOutButton, signedIn);
}

void UISetting::OpenGDPRGuide() {
    if (!Kestu::Sys::SystemConfigure::IsLocaleInEU()) return;
    auto* ui = Kestu::UI::UIManager::Instance();
    // The screen only closes through its confirm button, enabled once the terms are accepted.
    if (Kestu::UI::UILayer* layer = ui ? ui->Open("EUStipulation") : nullptr)
        layer->OnClosedCallback = [] { Kestu::Options::SetTermsAndPrivacyAgreed(true); };
}

void UISetting::OnWithdrawConsent() {
    auto* ui = Kestu::UI::UIManager::Instance();
    rt::Ref<UISetting> self(this);
    // Consent is cleared as soon as this runs, even if the popup no longer exists; only reopening
    // the terms needs the popup.
    Kestu::Callback withdraw = [self] {
        Kestu::Options::SetTermsAndPrivacyAgreed(false);
        if (UISetting* s = self.Get()) s->OpenGDPRGuide();
    };
    if (ui) ui->Open("WithdrawConsent", {Kestu::Argument(std::move(withdraw))});
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UISetting, "Combyx.UISetting") {
    using U = Combyx::UISetting;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_soundToggle", &U::m_soundToggle);
    type.Field("m_vibrationToggle", &U::m_vibrationToggle);
    type.Field("m_patternsToggle", &U::m_patternsToggle);
    type.Field("m_pushToggle", &U::m_pushToggle);
    type.Field("m_signGroup", &U::m_signGroup);
    type.Field("m_signInButton", &U::m_signInButton);
    type.Field("m_signOutButton", &U::m_signOutButton);
    type.Field("m_versionText", &U::m_versionText);
    type.Field("m_withDrawButton", &U::m_withDrawButton);
    // OnApplyOption, UpdateSignInOutState and OpenGDPRGuide are not registered as operations; the
    // handlers of this class call them.
    type.Operation("OnSoundToggle", &U::OnSoundToggle);
    type.Operation("OnVibrationToggle", &U::OnVibrationToggle);
    type.Operation("OnPatternsToggle", &U::OnPatternsToggle);
    type.Operation("OnPushToggle", &U::OnPushToggle);
    type.Operation("OnHowToPlay", &U::OnHowToPlay);
    type.Operation("OnTutorials", &U::OnTutorials);
    type.Operation("OnFanPage", &U::OnFanPage);
    type.Operation("OnReview", &U::OnReview);
    type.Operation("OnPrivacyPolicy", &U::OnPrivacyPolicy);
    type.Operation("OnSignIn", &U::OnSignIn);
    type.Operation("OnSignOut", &U::OnSignOut);
    type.Operation("OnWithdrawConsent", &U::OnWithdrawConsent);
}
