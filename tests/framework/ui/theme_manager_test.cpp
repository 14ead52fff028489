/*
 * Checks how the theme manager picks, limits, stores and announces the current theme, and how
 * colours are looked up in it. The fixture counts the update broadcasts and builds a manager with
 * a chosen number of themes; activating it triggers the start-up choice. The choice is kept in the
 * settings store, so a test can plant a value there before the manager is made.
 */
#include "framework/ui/theme_manager.h"

#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::UI::Theme;
using Kestu::UI::ThemeManager;

namespace {
class ThemeManagerTest : public ::testing::Test {
protected:
    // Listens before any manager exists, so the announcement made at start-up is counted too.
    void SetUp() override { rt::Messenger::AddListener(ThemeManager::ON_UPDATED, [this] { ++m_updates; }, this); }
    // Makes themes t0, t1 and so on, whose main colour has 0.1 × index in red, so neighbouring
    // themes can be told apart. "accent" is listed twice, with black second, to show which entry
    // wins.
    ThemeManager* Make(int themes, int32_t defaultIndex) {
        auto* go = rt::GameObject::Create("Themes", nullptr, false);
        auto* m = go->AddComponent<ThemeManager>();
        m->m_default = defaultIndex;
        for (int i = 0; i < themes; ++i) {
            Theme t;
            t.m_name = "t" + std::to_string(i);
            t.m_mainColor = rt::Color{0.1f * static_cast<float>(i), 0, 0, 1};
            t.m_namedColor = {{"accent", rt::Color{0, 0.1f * static_cast<float>(i), 0, 1}}, {"accent", rt::Color::Black()}};
            m->m_themes.push_back(t);
        }
        go->SetActive(true);
        return m;
    }
    // The fallback of -99 is no valid index, so a missing key cannot pass for a stored choice.
    int Stored() const { return rt::SettingsStore::Current().GetInt(ThemeManager::THEME_KEY, -99); }

    testing_support::Harness m_h;
    int m_updates = 0;
};
}  // namespace

TEST_F(ThemeManagerTest, StartUpChoosesTheDefaultAndSetClampsAndStores) {
    auto* m = Make(3, 1);
    EXPECT_EQ(m->CurrentIndex(), 1);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(m_updates, 1);
    // Pairs of the index asked for and the one expected among three themes: 7 and 3 become 2, and
    // -1 becomes 0.
    const std::pair<int32_t, int32_t> cases[] = {{7, 2}, {-1, 0}, {2, 2}, {0, 0}, {3, 2}};
    for (auto [asked, chosen] : cases) {
        m->Set(asked);
        EXPECT_EQ(m->CurrentIndex(), chosen) << asked;
        EXPECT_EQ(Stored(), chosen) << asked;
    }
    // One announcement from start-up and five from the loop. The pair {2, 2} keeps its theme or
    // not depending on the row before it; here -1 came first, while the repeated 0 counts as well.
    EXPECT_EQ(m_updates, 6) << "every Set announces, also an unchanged one";
    EXPECT_EQ(m->GetMainColor(9), m->m_themes[2].m_mainColor);
    EXPECT_EQ(m->GetMainColor(-3), m->m_themes[0].m_mainColor);
}

TEST_F(ThemeManagerTest, StoredChoiceIsRestoredAndAnOutOfRangeOneWrittenBack) {
    // Index 12 among three themes becomes the last one, 2, and not the default 0; the corrected
    // value is also stored.
    rt::SettingsStore::Current().SetInt(ThemeManager::THEME_KEY, 12);  // the list was shortened
    auto* m = Make(3, 0);
    EXPECT_EQ(m->CurrentIndex(), 2);
    EXPECT_EQ(Stored(), 2);
    ThemeManager::ResetSettings();
    EXPECT_FALSE(rt::SettingsStore::Current().HasKey(ThemeManager::THEME_KEY));
}

TEST_F(ThemeManagerTest, NamedColours) {
    auto* m = Make(3, 1);
    EXPECT_EQ(m->GetNamedColor(""), m->m_themes[1].m_mainColor);
    EXPECT_EQ(m->GetNamedColor("accent"), (rt::Color{0, 0.1f, 0, 1})) << "the first of a repeated name";
    EXPECT_EQ(m->GetNamedColor("Accent"), rt::Color::White());
    EXPECT_EQ(m->GetNamedColor("missing"), rt::Color::White());
}
