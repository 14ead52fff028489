/*
 * Checks the theme popup, where two kinds of choice behave differently. A colour swatch is only
 * remembered when tapped and is applied through ThemeManager once the popup has closed, while the
 * light switch acts at once and leaves it open. The fixture creates the themes and counts both
 * kinds of message, so tests can tell a player's choice from the popup merely setting up its
 * controls.
 */
#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "game/screens/ui_theme.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"
#include "screen_fixture.h"

namespace {

using Combyx::UITheme;
using Kestu::UI::ThemeManager;

class ThemeScreenTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The argument is the theme that starts as the current one, which is why tests expect
        // index 2 without choosing it.
        m_themes = MakeThemes(2);
        rt::Messenger::AddListener(ThemeManager::ON_UPDATED, [this] { ++m_themeEvents; }, this);
        rt::Messenger::AddListener(ThemeManager::LIGHT_ON_UPDATED, [this] { ++m_lightEvents; }, this);
        // Theme messages sent during set-up do not count; tests start from zero.
        m_themeEvents = 0;
    }
    void TearDown() override {
        rt::Messenger::RemoveAllOf(this);
        ScreenTest::TearDown();
    }
    UITheme* OpenTheme() { return Open<UITheme>("Theme"); }

    ThemeManager* m_themes = nullptr;
    int m_themeEvents = 0;
    int m_lightEvents = 0;
};

TEST_F(ThemeScreenTest, SwatchesTakeTheMainColoursInNameOrderAndTheCurrentOneIsOn) {
    UITheme* screen = OpenTheme();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Swatches().size(), static_cast<size_t>(THEMES));
    for (size_t k = 0; k < screen->Swatches().size(); ++k) {
        rt::Toggle* t = screen->Swatches()[k];
        // The name of a swatch is its theme index as text. A pick is read from that name, so list
        // position and name have to agree.
        EXPECT_EQ(t->gameObject().Name(), std::to_string(k));
        ASSERT_NE(t->TargetGraphic(), nullptr);
        const rt::Color c = t->TargetGraphic()->GetColor();
        EXPECT_FLOAT_EQ(c.r, m_themes->GetMainColor(static_cast<int32_t>(k)).r);
        EXPECT_EQ(t->IsOn(), k == 2);
    }
    // The group lets the swatch that is on switch off, so tapping it again is heard.
    ASSERT_NE(screen->m_colorToggleGroup, nullptr);
    EXPECT_TRUE(screen->m_colorToggleGroup->AllowSwitchOff());
    EXPECT_TRUE(IsOpen("Theme"));
    EXPECT_EQ(m_themeEvents, 0) << "opening picks nothing";
}

TEST_F(ThemeScreenTest, ArmsTurnInFromZeroAndBackOnClose) {
    // Time is stepped by hand from here to catch the arm in mid-turn, 0.05 s after opening and
    // again at 0.65 s, when it is taken to have reached its authored angle.
    auto* screen = m_ui->Open<UITheme>("Theme");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_colorAnchors.size(), 6u);
    rt::Transform* arm = screen->m_colorAnchors[0];
    m_h->StepSeconds(0.05f);
    const float early = arm->LocalEulerAngles().z;
    m_h->StepSeconds(0.6f);
    const float authored = arm->LocalEulerAngles().z;
    EXPECT_GT(authored, 10.0f);
    EXPECT_GT(early, 0.0f);
    // The arm must be clearly short of its goal: for an authored angle of 30 degrees the early one
    // has to be under 24.
    EXPECT_LT(early, authored * 0.8f);
    screen->Close();
    m_h->StepSeconds(0.2f);
    const float closing = arm->LocalEulerAngles().z;
    // At 0.2 s the arm must have left its authored angle without being back at zero, which rules
    // out a jump in either direction.
    EXPECT_GT(closing, 0.5f);
    EXPECT_LT(closing, authored);
}

// A pick changes nothing until the popup has closed; then the theme is set and stored.
TEST_F(ThemeScreenTest, PickingASwatchClosesThenApplies) {
    struct Case {
        const char* swatch;
        int32_t expected;
    };
    // Index 0 is included because a valid pick of zero must not be mistaken for no pick.
    for (const Case c : {Case{"4", 4}, Case{"2", 2} /* the one already on */, Case{"0", 0}}) {
        SCOPED_TRACE(c.swatch);
        // Setting a theme is announced even when it is the current one, so the counter is zeroed
        // after this call.
        m_themes->Set(2);
        m_themeEvents = 0;
        UITheme* screen = OpenTheme();
        ASSERT_NE(screen, nullptr);
        // For swatch "4" this gives Content/Fan/Arm4/4: the arm, then the swatch on it.
        const std::string path = std::string("Content/Fan/Arm") + c.swatch + "/" + c.swatch;
        ASSERT_TRUE(ClickOn(screen, path));
        EXPECT_EQ(screen->PickedTheme(), c.expected);
        EXPECT_TRUE(screen->IsClosing());
        EXPECT_EQ(m_themes->CurrentIndex(), 2) << "not before the close is over";
        EXPECT_EQ(m_themeEvents, 0);
        m_h->StepSeconds(1.0f);
        EXPECT_FALSE(IsOpen("Theme"));
        EXPECT_EQ(m_themes->CurrentIndex(), c.expected);
        // The fallback of -1 tells a missing key from a stored theme 0.
        EXPECT_EQ(rt::SettingsStore::Current().GetInt(ThemeManager::THEME_KEY, -1), c.expected);
        EXPECT_EQ(m_themeEvents, 1) << "the same theme again still announces it";
    }
}

TEST_F(ThemeScreenTest, BackKeyClosesWithoutAPick) {
    OpenTheme();
    PressBack();
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("Theme"));
    EXPECT_EQ(m_themes->CurrentIndex(), 2);
    EXPECT_EQ(m_themeEvents, 0);
}

TEST_F(ThemeScreenTest, LightSwitchAppliesAtOnceAndStaysOpen) {
    // The listener is already in place, so the zero expected below covers this write as well as
    // the opening.
    Kestu::Options::SetIsDaylight(true);
    UITheme* screen = OpenTheme();
    ASSERT_NE(screen->m_lightToggle, nullptr);
    EXPECT_TRUE(screen->m_lightToggle->IsOn());
    EXPECT_EQ(m_lightEvents, 0) << "setting the switch on opening is not a choice";
    ASSERT_TRUE(ClickOn(screen, "Content/Light/Switch"));
    EXPECT_FALSE(Kestu::Options::IsDaylight());
    EXPECT_EQ(m_lightEvents, 1);
    EXPECT_FALSE(screen->IsClosing());
    ASSERT_TRUE(ClickOn(screen, "Content/Light/Switch"));
    EXPECT_TRUE(Kestu::Options::IsDaylight());
    EXPECT_EQ(m_lightEvents, 2);
    // Night at the next opening shows the switch off.
    Kestu::Options::SetIsDaylight(false);
    screen->Close();
    m_h->StepSeconds(1.0f);
    // A closed popup is not reused here; the new one has to read the option again to show night.
    screen = OpenTheme();
    EXPECT_FALSE(screen->m_lightToggle->IsOn());
}

TEST_F(ThemeScreenTest, SwatchNamesThatAreNotIndexesPickNothing) {
    UITheme* screen = OpenTheme();
    // The whole name must be a non-negative number: "1a" is refused, not read as 1. The popup
    // staying open shows that no pick was made.
    for (const char* name : {"", "x", "-1", "1a"}) {
        screen->OnToggleColorName(name);
        EXPECT_FALSE(screen->IsClosing()) << name;
    }
    screen->OnToggleColorName("5");
    EXPECT_TRUE(screen->IsClosing());
    EXPECT_EQ(screen->PickedTheme(), 5);
}

}  // namespace
