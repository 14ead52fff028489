/*
 * Drives the EU and KR consent screens and checks when each one counts as agreed and who stores
 * the agreement. The EU screen only follows its switch: it frees the confirm button and swaps the
 * label, and the stored option stays false. The KR screen stores the agreement itself once both
 * toggles are on, locks them, and then opens a dated message whose button closes the terms. The
 * fixture clears the stored option before a test, so a true value read later comes from the screen
 * under test.
 */
#include <gtest/gtest.h>

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/platform/device.h"
#include "framework/ui/ui_message.h"
#include "game/screens/ui_eu_stipulation.h"
#include "game/screens/ui_kr_stipulation.h"
#include "runtime/text/culture.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "screen_fixture.h"
#include "support/log_capture.h"

namespace {

using Combyx::UIEUStipulation;
using Combyx::UIKRStipulation;
using Kestu::Options;

class ConsentScreenTest : public screens_test::ScreenTest {
protected:
    // The agreement option is static and would outlive a test. A true value left over from an
    // earlier one would break the checks that nothing is stored yet.
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        Options::SetTermsAndPrivacyAgreed(false);
    }
};

TEST_F(ConsentScreenTest, EUConfirmFollowsTheAllowSwitchAndItsLabel) {
    auto* eu = Open<UIEUStipulation>("EUStipulation");
    ASSERT_NE(eu, nullptr);
    ASSERT_NE(eu->m_confirmButton, nullptr);
    ASSERT_NE(eu->m_allowText, nullptr);
    EXPECT_FALSE(eu->m_closeByBackkey);
    EXPECT_FALSE(eu->m_confirmButton->Interactable());
    EXPECT_EQ(eu->m_allowText->GetText(), "I ACCEPT");
    // The result of the click is asserted, so a wrong path fails here and not as a puzzling label
    // mismatch further down.
    ASSERT_TRUE(ClickOn(eu, "Content/Allow/Switch"));
    EXPECT_TRUE(eu->IsAllowed());
    EXPECT_TRUE(eu->m_confirmButton->Interactable());
    EXPECT_EQ(eu->m_allowText->GetText(), "ACCEPTED");
    // A second click withdraws the consent and has to undo both effects, the enabled button and
    // the changed label.
    ASSERT_TRUE(ClickOn(eu, "Content/Allow/Switch"));
    EXPECT_FALSE(eu->m_confirmButton->Interactable());
    EXPECT_EQ(eu->m_allowText->GetText(), "I ACCEPT");
    EXPECT_FALSE(Options::TermsAndPrivacyAgreed()) << "whoever opened the screen stores the agreement";
}

TEST_F(ConsentScreenTest, EUAcceptLabelsAreLocalized) {
    // The language is loaded before the screen opens, because the label is compared right after
    // opening with no frame in between.
    LoadTexts("de_DE");
    auto* eu = Open<UIEUStipulation>("EUStipulation");
    EXPECT_EQ(eu->m_allowText->GetText(), "ICH STIMME ZU");
    // Calls the handler directly; its argument alone has to pick the label, without a click on the
    // switch.
    eu->OnToggleAllow(true);
    EXPECT_EQ(eu->m_allowText->GetText(), "ZUGESTIMMT");
}

TEST_F(ConsentScreenTest, KRNothingUntilEveryToggleIsOnThenStoreLockAndMessage) {
    Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
    // Pins the date that the message will show. The expected text below is built from the date
    // without 9:30, so the time of day must not appear in it.
    rt::Clock::SetOverride(rt::DateTime(2026, 12, 25, 9, 30));
    auto* kr = Open<UIKRStipulation>("KRStipulation");
    ASSERT_NE(kr, nullptr);
    EXPECT_FALSE(kr->m_closeByBackkey);
    ASSERT_EQ(kr->m_toggles.size(), 2u);
    testing_support::LogCapture log;
    ASSERT_TRUE(ClickOn(kr, "Content/AgreeTerms/Switch"));
    // The line names the switch that is still off by the last part of its path, which is "Switch"
    // for both, so it does not tell which one is meant.
    EXPECT_TRUE(log.Contains("Toggle is off - Switch"));
    EXPECT_FALSE(Options::TermsAndPrivacyAgreed());
    EXPECT_FALSE(kr->Agreed());
    PressBack();
    m_h->StepSeconds(1.0f);
    EXPECT_TRUE(IsOpen("KRStipulation")) << "the back key does not leave the terms";

    ASSERT_TRUE(ClickOn(kr, "Content/AgreePrivacy/Switch"));
    EXPECT_TRUE(kr->Agreed());
    EXPECT_TRUE(Options::TermsAndPrivacyAgreed());
    // Once the agreement is stored the toggles are locked, so it cannot be taken back by another
    // click.
    for (rt::Toggle* t : kr->m_toggles) EXPECT_FALSE(t->Interactable());
    // 0.4 s and then 0.2 s more bracket the half second delay: no message at 0.4 s, a message at
    // 0.6 s.
    m_h->StepSeconds(0.4f);
    EXPECT_FALSE(IsOpen("Message")) << "the message waits half a second";
    m_h->StepSeconds(0.2f);
    auto* message = dynamic_cast<Kestu::UI::UIMessage*>(m_ui->Find("Message"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->m_messageText);
    EXPECT_EQ(message->m_messageText->GetText(), UIKRStipulation::AgreementText(rt::DateTime(2026, 12, 25)));
    // The real clock comes back as soon as the dated text has been compared, because the override
    // is global.
    rt::Clock::SetOverride(std::nullopt);
    m_h->StepSeconds(1.0f);
    message->OnLeftButton();
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("Message"));
    EXPECT_FALSE(IsOpen("KRStipulation")) << "the message's button closes the terms";
}

// The second toggle goes on and off before the first goes on, so two switch-ons have happened
// while only one toggle is on. Counting switch-ons would agree too early; the screen has to look
// at the current state of both.
TEST_F(ConsentScreenTest, KRSwitchingOffAndOnAgainBeforeTheLastStillWaits) {
    auto* kr = Open<UIKRStipulation>("KRStipulation");
    kr->m_toggles[1]->SetIsOn(true);
    kr->m_toggles[1]->SetIsOn(false);
    kr->m_toggles[0]->SetIsOn(true);
    EXPECT_FALSE(kr->Agreed());
    kr->m_toggles[1]->SetIsOn(true);
    EXPECT_TRUE(kr->Agreed());
}

// The agreement message in every language: the long date of the culture and the product name.
TEST_F(ConsentScreenTest, AgreementTextNamesTheLongDateAndTheProduct) {
    const rt::DateTime date(2026, 3, 9);
    const std::string product(Kestu::Sys::Device::ProductName());
    for (const char* locale : {"ko_KR", "en_US", "es_ES", "de_DE", "fr_FR", "it_IT", "ru_RU", "pt_BR"}) {
        SCOPED_TRACE(locale);
        LoadTexts(locale);
        // The expected long date below is read from the current culture, so the culture must match
        // the loaded language before the text is built.
        ASSERT_TRUE(rt::Culture::SetCurrent(Kestu::Sys::Device::CultureName()));
        const std::string text = UIKRStipulation::AgreementText(date);
        EXPECT_NE(text.find(product), std::string::npos);
        EXPECT_NE(text.find(rt::Culture::Current().LongDate(date)), std::string::npos);
        EXPECT_NE(text.find("2026"), std::string::npos);
        // A brace left in the text would mean that a placeholder was not filled in.
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
    }
}

}  // namespace
