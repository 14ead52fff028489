// The shipped themes on the preview scene: every applier is registered with its fields, and each
// theme names every colour the appliers ask for, by day and by night.
#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "framework/ui/theme_applyer.h"
#include "framework/ui/theme_manager.h"
#include "game/flow/startup_scene.h"
#include "runtime/ui/graphic.h"
#include "support/harness_ui.h"
#include "support/log_capture.h"

using Kestu::UI::Theme;
using Kestu::UI::ThemeApplyer;
using Kestu::UI::ThemeManager;

// First checks by name that no theme lacks a colour, then switches through each theme by day and
// night and compares what one applier, the card's, really shows.
TEST(ThemePreview, EveryThemeColoursEveryApplyerInBothModes) {
    testing_support::LogCapture log;
    testing_support::StartupScene s;
    s.h.EnableUi({108, 192});  // small: the colours matter here, not the pixels
    rt::Templates::RegisterScene(s.h.Engine(), "ThemePreview", "Scenes/ThemePreview");
    ASSERT_TRUE(s.h.Engine().LoadScene("ThemePreview"));
    s.h.Step(2);
    // Stricter than a check for errors: a line on any channel but Info fails.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;

    std::vector<ThemeApplyer*> applyers;
    for (rt::Transform* root : s.h.Engine().ActiveScene().RootTransforms())
        for (ThemeApplyer* a : root->gameObject().GetComponentsInChildren<ThemeApplyer>()) applyers.push_back(a);
    // Without a lower bound an empty list would let the name check below pass without testing
    // anything.
    ASSERT_GE(applyers.size(), 10u);
    ThemeApplyer* card = s.h.Find("Canvas/Card")->GetComponent<ThemeApplyer>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->m_colorName, "panel") << "fields come from the template";

    ThemeManager* themes = ThemeManager::Instance();
    for (size_t i = 0; i < themes->m_themes.size(); ++i) {
        const Theme& theme = themes->m_themes[i];
        for (ThemeApplyer* a : applyers)
            EXPECT_TRUE(a->m_colorName.empty() || theme.m_namedColorDict.count(a->m_colorName))
                << theme.m_name << " lacks " << a->m_colorName;
        for (const bool day : {true, false}) {
            // The mode is set before the theme, so that applying the theme already uses the right
            // half of its colours.
            Kestu::Options::SetIsDaylight(day);
            themes->Set(static_cast<int32_t>(i));
            // The colour changes over APPLY_SECONDS; the extra 0.05 s makes sure that the end
            // value is read and not one on the way.
            s.h.StepSeconds(ThemeApplyer::APPLY_SECONDS + 0.05f);
            const rt::Color want = theme.GetNamedColor("panel", day);
            const rt::Color got = card->Target()->GetColor();
            EXPECT_NEAR(got.r, want.r, 1e-3f) << theme.m_name << (day ? " day" : " night");
            EXPECT_NEAR(got.b, want.b, 1e-3f) << theme.m_name << (day ? " day" : " night");
        }
        // If day and night panels were equal, the comparisons above would pass even with the mode
        // ignored.
        EXPECT_NE(theme.GetNamedColor("panel", true), theme.GetNamedColor("panel", false)) << theme.m_name << " has a night panel";
    }
}
