/*
 * Checks that coloured widgets follow the current theme and the day or night mode. The fixture
 * sets up a manager with two themes and makes widgets with an applyer attached; a test then
 * changes the theme or the mode, lets the fade finish with Settle and compares the widget's
 * colour. Theme changes go through the manager, while mode changes are an option plus a broadcast.
 * An applyer changes only red, green and blue: the opacity a widget was made with must survive.
 */
#include "framework/ui/theme_applyer.h"

#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "framework/ui/theme_gradient_applyer.h"
#include "framework/ui/theme_manager.h"
#include "runtime/core/messenger.h"
#include "runtime/core/time.h"
#include "runtime/storage/settings_store.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/vertical_gradient.h"
#include "support/harness.h"

using Kestu::UI::Theme;
using Kestu::UI::ThemeApplyer;
using Kestu::UI::ThemeGradientApplyer;
using Kestu::UI::ThemeManager;

namespace {
constexpr rt::Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, NAVY{0, 0, 0.3f, 1}, GREY{0.5f, 0.5f, 0.5f, 1};

// Compares channel by channel with a small tolerance, since the colours are the result of a fade;
// the label tells which widget failed.
void ExpectColor(const rt::Color& got, const rt::Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

class ThemeApplyerTest : public ::testing::Test {
protected:
    // The manager is filled while inactive, so it starts with both themes present. Theme 1 has no
    // night entries.
    void SetUp() override {
        auto* go = rt::GameObject::Create("Themes", nullptr, false);
        m_themes = go->AddComponent<ThemeManager>();
        // Theme 0: main red, "panel" blue by day and navy at night, "text" grey in both modes.
        Theme a;
        a.m_name = "a";
        a.m_mainColor = RED;
        a.m_namedColor = {{"panel", BLUE}, {"panel@night", NAVY}, {"text", GREY}, {"main@night", GREEN}};
        Theme b;
        b.m_name = "b";
        b.m_mainColor = GREEN;
        b.m_namedColor = {{"panel", GREEN}};
        m_themes->m_themes = {a, b};
        go->SetActive(true);
    }
    // Makes a graphic of type G with an applyer for the given colour name. It starts white, so an
    // applyer that did nothing is noticed wherever another colour is expected. Pass active = false
    // to set more fields before the applyer first runs; the caller must then activate the object.
    template <class G = rt::UiImage>
    ThemeApplyer* Make(const std::string& colorName, float alpha = 1, bool active = true) {
        auto* go = rt::GameObject::Create(colorName, nullptr, false);
        auto* g = go->AddComponent<G>();
        g->SetColor({1, 1, 1, alpha});
        auto* applyer = go->AddComponent<ThemeApplyer>();
        applyer->m_colorName = colorName;
        go->SetActive(active);
        return applyer;
    }
    // The option is stored before the broadcast, so that listeners already find the new mode when
    // they are told about it.
    void SetNight(bool night) {
        Kestu::Options::SetIsDaylight(!night);
        rt::Messenger::Broadcast(ThemeManager::LIGHT_ON_UPDATED);
    }
    // Runs slightly longer than the fade, so that the colours are final when they are compared.
    void Settle() { m_h.StepSeconds(ThemeApplyer::APPLY_SECONDS + 0.05f); }

    testing_support::Harness m_h;
    ThemeManager* m_themes = nullptr;
};
}  // namespace

TEST_F(ThemeApplyerTest, FollowsThemeChangesInRealTimeAndKeepsTheAuthoredOpacity) {
    ThemeApplyer* main = Make("");
    ThemeApplyer* panel = Make<rt::Text>("panel", 0.5f);
    // Names are matched with their case: "Panel" is not "panel", and an unknown name gives white.
    ThemeApplyer* typo = Make("Panel");
    Settle();
    ExpectColor(main->Target()->GetColor(), RED, "main colour");
    ExpectColor(panel->Target()->GetColor(), {0, 0, 1, 0.5f}, "text at half opacity");
    ExpectColor(typo->Target()->GetColor(), rt::Color::White(), "a name the theme lacks is white");

    rt::Time::SetTimeScale(0);  // paused: screens still recolour
    m_themes->Set(1);
    m_h.StepSeconds(ThemeApplyer::APPLY_SECONDS / 2);
    const rt::Color half = main->Target()->GetColor();
    // Halfway from red to green both channels must be clearly above zero. A jump would leave one
    // of them at 0, and so would a fade stopped by the zero time scale.
    EXPECT_GT(half.r, 0.05f) << "still on its way";
    EXPECT_GT(half.g, 0.05f);
    Settle();
    ExpectColor(main->Target()->GetColor(), GREEN, "main colour after the change");
    ExpectColor(panel->Target()->GetColor(), {0, 1, 0, 0.5f}, "still half opacity");
    EXPECT_EQ(panel->AuthoredAlpha(), 0.5f);
}

TEST_F(ThemeApplyerTest, NightEntriesServeTheNightAndOtherColoursStayAsByDay) {
    ThemeApplyer* main = Make("");
    ThemeApplyer* panel = Make("panel");
    ThemeApplyer* text = Make("text");
    // Made inactive, so that m_followDaylight is already off when the applyer is first enabled.
    ThemeApplyer* fixed = Make("panel", 1, false);
    fixed->m_followDaylight = false;
    fixed->gameObject().SetActive(true);
    SetNight(true);
    Settle();
    ExpectColor(main->Target()->GetColor(), GREEN, "main@night");
    ExpectColor(panel->Target()->GetColor(), NAVY, "panel@night");
    // Theme 0 has "text" but no "text@night", so the night falls back to the plain entry.
    ExpectColor(text->Target()->GetColor(), GREY, "no night entry: the day colour");
    ExpectColor(fixed->Target()->GetColor(), BLUE, "an applier that ignores the mode");
    SetNight(false);
    Settle();
    ExpectColor(panel->Target()->GetColor(), BLUE, "back to day");
}

TEST_F(ThemeApplyerTest, ADisabledApplyerCatchesUpWhenEnabled) {
    ThemeApplyer* panel = Make("panel");
    Settle();
    panel->gameObject().SetActive(false);
    m_themes->Set(1);
    Settle();
    // Theme 1 makes "panel" green; blue shows that the change passed the disabled applyer by.
    ExpectColor(panel->Target()->GetColor(), BLUE, "not listening while disabled");
    panel->gameObject().SetActive(true);
    Settle();
    ExpectColor(panel->Target()->GetColor(), GREEN, "caught up");
    // One listener after disabling and enabling again means that the applyer neither stayed
    // registered nor registered twice; disabling it must bring the count to zero.
    EXPECT_EQ(rt::Messenger::ListenerCount(ThemeManager::ON_UPDATED), 1u);
    panel->gameObject().SetActive(false);
    EXPECT_EQ(rt::Messenger::ListenerCount(ThemeManager::ON_UPDATED), 0u);
}

TEST_F(ThemeApplyerTest, GradientKeysTakeTheirNamedColoursAndKeepTheirOpacity) {
    auto* go = rt::GameObject::Create("Backdrop", nullptr, false);
    auto* gradient = go->AddComponent<rt::VerticalGradient>();
    // The three colour keys have different roles: the first has an opacity of 0.8 to keep, the
    // second is opaque white, and the third is a grey that must stay.
    gradient->SetKeys({{rt::Color{1, 1, 1, 0.8f}, 0}, {rt::Color::White(), 0.5f}, {rt::Color{0.2f, 0.2f, 0.2f, 1}, 1}},
                      {{1, 0}, {1, 1}});
    auto* applyer = go->AddComponent<ThemeGradientApplyer>();
    // Names belong to keys by position. There are two names for three keys, so the last key is
    // left alone.
    applyer->m_colorNames = {"panel", ""};
    go->SetActive(true);
    Settle();
    ExpectColor(gradient->ColorKeys()[0].color, {0, 0, 1, 0.8f}, "top key");
    ExpectColor(gradient->ColorKeys()[1].color, RED, "middle key: the main colour");
    ExpectColor(gradient->ColorKeys()[2].color, {0.2f, 0.2f, 0.2f, 1}, "a key without a name keeps its colour");
    SetNight(true);
    Settle();
    // The colour is now navy, but the opacity is still the key's own 0.8.
    ExpectColor(gradient->ColorKeys()[0].color, {0, 0, 0.3f, 0.8f}, "top key at night");
    ExpectColor(gradient->ColorKeys()[1].color, GREEN, "middle key at night");
}
