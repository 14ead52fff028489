/*
 * Drives the settings popup through simulated clicks and checks what reaches Options and which
 * screens follow. The fixture loads the texts, opens the popup by name and counts the messages
 * sent when options change. Tests set options, platform or country before opening, click a child
 * by its path, then step the harness, because closing a popup takes time. What must hold at once
 * is checked before that step, and what waits for the close is checked after it.
 */
#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "framework/platform/device.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/screens/ui_eu_stipulation.h"
#include "game/screens/ui_setting.h"
#include "game/screens/ui_withdraw_consent.h"
#include "runtime/core/messenger.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "screen_fixture.h"
#include "support/log_capture.h"

namespace {

using Combyx::UISetting;
using Kestu::Options;
using Kestu::Sys::Device;
using Kestu::Sys::RuntimePlatform;

class SettingScreenTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        // The base class goes first: the texts and the listener are added to the environment it
        // prepares. The listener is registered under this, the key that TearDown uses to remove
        // it.
        ScreenTest::SetUp();
        LoadTexts();
        rt::Messenger::AddListener(Combyx::EventDefines::UPDATE_OPTIONS, [this] { ++m_optionEvents; }, this);
    }
    void TearDown() override {
        // The callback captures this, so it has to be gone before the fixture object is destroyed.
        // It goes before the base tear-down, the reverse of the order in SetUp.
        rt::Messenger::RemoveAllOf(this);
        ScreenTest::TearDown();
    }
    UISetting* OpenSetting() { return Open<UISetting>("Setting"); }
    // A null component counts as not shown, so a false result means either absent or inactive.
    // ActiveInHierarchy also takes inactive parents into account, which matters for buttons inside
    // a group that is switched off.
    static bool Shown(rt::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }

    // Messages since the last reset. Tests zero it themselves to separate set-up from the action
    // under test.
    int m_optionEvents = 0;
};

// Each switch is an "off" switch: it shows the negation of its option and stores the negation.
TEST_F(SettingScreenTest, SwitchesAreInverted) {
    // Pointers to the static getter and setter let one loop cover four options. A new switch needs
    // just a row with its path and this pair.
    struct Case {
        const char* path;
        bool (*read)();
        void (*write)(bool);
    };
    const Case cases[] = {{"Content/Switches/Sound/Switch", &Options::SoundOn, &Options::SetSoundOn},
                          {"Content/Switches/Vibration/Switch", &Options::Vibration, &Options::SetVibration},
                          {"Content/Switches/Notification/Switch", &Options::AllowNotification, &Options::SetAllowNotification},
                          {"Content/Switches/Patterns/Switch", &Options::Patterns, &Options::SetPatterns}};
    for (const Case& c : cases) {
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (stored ? " on" : " off"));
            // The write comes before the reset of the counter, so a message caused by this set-up
            // is not blamed on opening the popup.
            c.write(stored);
            m_optionEvents = 0;
            UISetting* screen = OpenSetting();
            ASSERT_NE(screen, nullptr);
            auto* toggle = ChildAs<rt::Toggle>(screen, c.path);
            ASSERT_NE(toggle, nullptr);
            // With true stored, the switch opens off; one click turns it on, stores false and
            // sends one message. With false stored, the same steps run the other way round.
            EXPECT_EQ(toggle->IsOn(), !stored);
            EXPECT_EQ(m_optionEvents, 0) << "opening stores nothing";
            ASSERT_TRUE(ClickOn(screen, c.path));
            EXPECT_EQ(toggle->IsOn(), stored);
            EXPECT_EQ(c.read(), !stored);
            EXPECT_EQ(m_optionEvents, 1);
            screen->Close();
            // Gives the close time to finish, so the next round opens a new popup under the same
            // name instead of meeting the one still closing.
            m_h->StepSeconds(1.0f);
        }
    }
}

TEST_F(SettingScreenTest, VersionLabelInTheDisplayLanguage) {
    const std::string version(Device::Version());
    UISetting* screen = OpenSetting();
    ASSERT_NE(screen->m_versionText, nullptr);
    EXPECT_EQ(screen->m_versionText->GetText(), "Version " + version);
    screen->Close();
    m_h->StepSeconds(1.0f);
    // The language changes while the popup is closed, so the Korean label comes from a new
    // opening. Nothing here asks an open popup to change its text.
    LoadTexts("ko_KR");
    screen = OpenSetting();
    EXPECT_EQ(screen->m_versionText->GetText(), "버전 " + version);
}

TEST_F(SettingScreenTest, SignInAreaOnlyOnAndroidAndWithdrawOnlyInTheEU) {
    struct Case {
        RuntimePlatform platform;
        const char* country;
        bool sign, withdraw;
    };
    // The two conditions are independent: platform decides the sign-in area and country the
    // withdraw button. The four rows cover both, withdraw alone, sign-in alone and neither.
    for (const Case c : {Case{RuntimePlatform::Android, "DE", true, true}, Case{RuntimePlatform::IPhonePlayer, "FR", false, true},
                         Case{RuntimePlatform::Android, "KR", true, false}, Case{RuntimePlatform::LinuxPlayer, "US", false, false}}) {
        SCOPED_TRACE(std::string(Device::PlatformName(c.platform)) + " " + c.country);
        // Platform and country are set before opening, because the visibility is read straight
        // after it.
        Device::SetPlatform(c.platform);
        Device::SetCountryOverride(std::string(c.country));
        UISetting* screen = OpenSetting();
        ASSERT_NE(screen->m_signGroup, nullptr);
        EXPECT_EQ(screen->m_signGroup->ActiveInHierarchy(), c.sign);
        EXPECT_EQ(Shown(screen->m_withDrawButton), c.withdraw);
        if (c.sign) {
            // No game service signed in: the sign-in button shows, not the sign-out one.
            EXPECT_TRUE(Shown(screen->m_signInButton));
            EXPECT_FALSE(Shown(screen->m_signOutButton));
        }
        screen->Close();
        m_h->StepSeconds(1.0f);
    }
}

TEST_F(SettingScreenTest, HowToPlayOpensAboveThenSettingsClose) {
    UISetting* screen = OpenSetting();
    ASSERT_TRUE(ClickOn(screen, "Content/HowToPlay"));
    // For a moment both screens are open: the help is there at once, while the settings need the
    // step below to finish closing.
    EXPECT_TRUE(IsOpen("HowToPlay"));
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("Setting"));
    EXPECT_TRUE(IsOpen("HowToPlay"));
}

TEST_F(SettingScreenTest, TutorialsClosesThenSwitchesBehindTheFade) {
    auto* manager = rt::GameObject::Create("Subscenes")->AddComponent<Combyx::SubsceneManager>();
    // The last expectation relies on a live manager to log its refusal, so that premise is checked
    // first.
    ASSERT_TRUE(Combyx::SubsceneManager::IsValidInstance());
    (void)manager;
    // Capturing starts before the click, so one log can show both that the request is absent at
    // first and that it arrives after the close.
    testing_support::LogCapture log;
    UISetting* screen = OpenSetting();
    ASSERT_TRUE(ClickOn(screen, "Content/Tutorials"));
    EXPECT_TRUE(screen->IsClosing());
    EXPECT_FALSE(log.Contains("Tutorial")) << "not before the fade";
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("Setting"));
    // The manager has no sub-scenes here: its refusal shows the switch was asked for.
    EXPECT_TRUE(log.Contains("Not registered subscene - Tutorial"));
}

// Withdrawing clears the agreement and shows the EU terms at once; only their confirm button
// (enabled by the allow switch) leaves them, and that stores the agreement again.
TEST_F(SettingScreenTest, WithdrawInTheEUAsksAgainAndOnlyConfirmStoresConsent) {
    // The withdraw button is shown in EU countries, so the country has to be in place before the
    // popup opens.
    Device::SetCountryOverride(std::string("DE"));
    // Consent starts as given, otherwise its later clearing could not be seen.
    Options::SetTermsAndPrivacyAgreed(true);
    UISetting* screen = OpenSetting();
    ASSERT_TRUE(ClickOn(screen, "Content/Withdraw"));
    m_h->StepSeconds(1.0f);
    auto* withdraw = dynamic_cast<Combyx::UIWithdrawConsent*>(m_ui->Find("WithdrawConsent"));
    ASSERT_NE(withdraw, nullptr);
    EXPECT_TRUE(Options::TermsAndPrivacyAgreed()) << "not before the player confirms";
    // This is the confirm button of the second popup; the button in the settings has the same path
    // but only leads here.
    ASSERT_TRUE(ClickOn(withdraw, "Content/Withdraw"));
    // Checked before any step: consent is cleared by the click itself and does not wait for the
    // popup to close.
    EXPECT_FALSE(Options::TermsAndPrivacyAgreed());
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("WithdrawConsent"));
    auto* eu = dynamic_cast<Combyx::UIEUStipulation*>(m_ui->Find("EUStipulation"));
    ASSERT_NE(eu, nullptr);
    PressBack();
    m_h->StepSeconds(1.0f);
    EXPECT_TRUE(IsOpen("EUStipulation")) << "the back key does not leave the terms";
    EXPECT_FALSE(Options::TermsAndPrivacyAgreed());
    // The click is delivered although the button is disabled, so ClickOn returning true proves
    // nothing here. The proof is that the terms are still open a second later.
    ASSERT_TRUE(ClickOn(eu, "Content/Confirm"));
    m_h->StepSeconds(1.0f);
    EXPECT_TRUE(IsOpen("EUStipulation")) << "confirm is disabled until the terms are accepted";
    // Accepting the terms enables the confirm button, so this click has to come before the next
    // one.
    ASSERT_TRUE(ClickOn(eu, "Content/Allow/Switch"));
    ASSERT_TRUE(ClickOn(eu, "Content/Confirm"));
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("EUStipulation"));
    EXPECT_TRUE(Options::TermsAndPrivacyAgreed());
}

TEST_F(SettingScreenTest, CancellingTheWithdrawalKeepsConsent) {
    Device::SetCountryOverride(std::string("IT"));
    Options::SetTermsAndPrivacyAgreed(true);
    UISetting* screen = OpenSetting();
    // Calls the handler directly, without going through the button, since the path under test
    // begins at the consent popup.
    screen->OnWithdrawConsent();
    m_h->StepSeconds(1.0f);
    auto* withdraw = m_ui->Find("WithdrawConsent");
    ASSERT_NE(withdraw, nullptr);
    ASSERT_TRUE(ClickOn(withdraw, "Content/Cancel"));
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("WithdrawConsent"));
    // Cancelling must not lead on to the EU terms, which appear only after consent has been
    // cleared.
    EXPECT_FALSE(IsOpen("EUStipulation"));
    EXPECT_TRUE(Options::TermsAndPrivacyAgreed());
}

}  // namespace
