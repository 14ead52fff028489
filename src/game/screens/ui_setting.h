#pragma once
#include "framework/ui/ui_layer.h"

namespace rt {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace rt

namespace Combyx {

// The settings popup ("Setting"). The three switches are "off" switches: on means the feature is
// off, so each shows the negation of its option and stores the negation of its state.
class UISetting : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UISetting);

    static constexpr float TUTORIAL_FADE = 0.3f;

    rt::Toggle* m_soundToggle = nullptr;
    rt::Toggle* m_vibrationToggle = nullptr;
    rt::Toggle* m_pushToggle = nullptr;
    rt::Toggle* m_patternsToggle = nullptr;  // colour-blind patterns, an "off" switch like the rest
    rt::GameObject* m_signGroup = nullptr;
    rt::Button* m_signInButton = nullptr;
    rt::Button* m_signOutButton = nullptr;
    rt::Text* m_versionText = nullptr;
    rt::Button* m_withDrawButton = nullptr;

    void OnOpen() override;

    void OnSoundToggle(bool isOn);
    void OnVibrationToggle(bool isOn);
    void OnPushToggle(bool isOn);
    void OnPatternsToggle(bool isOn);
    virtual void OnApplyOption();
    void OnHowToPlay();
    void OnTutorials();
    void OnFanPage();
    void OnReview();
    void OnPrivacyPolicy();
    void OnSignIn();
    void OnSignOut();
    void UpdateSignInOutState();
    void OpenGDPRGuide();
    void OnWithdrawConsent();

protected:
    void Awake() override;

private:
    bool m_initialized = false;
};

}  // namespace Combyx
