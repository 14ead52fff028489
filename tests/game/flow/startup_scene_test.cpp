// The start-up scene template carries the persistent managers with the values the game ships.
#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/tables/table_manager.h"
#include "framework/tables/text_table.h"
#include "framework/ui/theme_manager.h"
#include "game/flow/startup_scene.h"
#include "game/progress/contents_configure.h"
#include "runtime/core/scene.h"
#include "support/harness_ui.h"
#include "support/log_capture.h"

using Combyx::ContentsConfigure;
using Kestu::Sys::SystemConfigure;
using Kestu::Table::TableManager;
using Kestu::Table::TextTable;
using Kestu::UI::ThemeManager;
using testing_support::LogCapture;
using testing_support::StartupScene;

// The capture comes before the scene, since the lines of interest are written while the scene is
// being built.
TEST(StartupScene, BuildsCleanlyAndEveryManagerIsARegisteredPersistentRoot) {
    LogCapture log;
    StartupScene s;
    ASSERT_TRUE(s.loaded);
    for (const auto& line : log.Lines())
        EXPECT_NE(line.channel, rt::LogChannel::Error) << line.text;
    for (const auto& line : log.Lines())
        EXPECT_NE(line.channel, rt::LogChannel::Warning) << line.text;

    const std::pair<const char*, rt::Component*> managers[] = {
        {"SystemConfigure", SystemConfigure::Instance()},
        {"TableManager", TableManager::Instance()},
        {"ContentsConfigure", ContentsConfigure::Instance()},
        {"ThemeManager", ThemeManager::Instance()},
    };
    // For each manager the registered instance must sit on the object of that name, have no
    // parent, and be found among the roots of the persistent scene.
    for (const auto& [name, manager] : managers) {
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_EQ(&manager->gameObject(), s.h.Find(name)) << name;
        EXPECT_EQ(manager->transform().Parent(), nullptr) << name;
        bool persistent = false;
        // Compares addresses, so another object with the same name would not count.
        for (rt::Transform* root : s.h.Engine().PersistentScene().RootTransforms())
            persistent = persistent || &root->gameObject() == &manager->gameObject();
        EXPECT_TRUE(persistent) << name << " survives scene changes";
    }
}

// The numbers must agree with each other: three groups of 90 levels make 270, and 90 levels in
// rows of nine make 10 rows.
TEST(StartupScene, ContentsConfigurationCoversEveryLevelInRowsOfNine) {
    StartupScene s;
    const ContentsConfigure* c = ContentsConfigure::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_maxLevel, 270);
    EXPECT_EQ(c->m_blockColros.size(), static_cast<size_t>(ContentsConfigure::MAX_BLOCK_COLOR));
    for (const rt::Color& col : c->m_blockColros) EXPECT_EQ(col.a, 1.0f);
    EXPECT_EQ(c->m_ratingMessages, (std::vector<std::string>{"Good!", "Great!", "Perfect!"}));
    EXPECT_EQ(c->GetRatingMessage(2), "Perfect!");
    EXPECT_TRUE(c->IsNoAdsProduct("product_no_ads"));
    EXPECT_EQ(c->GetAdvertisingReward().m_type, Kestu::Table::RewardType::GamePoint);
    EXPECT_EQ(c->GetAdvertisingReward().m_count, 1);
    ASSERT_EQ(c->m_groupInfos.size(), 3u);
    // Carries the first level the next group must start with: 1, then 91, then 181. A gap or an
    // overlap between groups fails at once.
    int next = 1;
    for (const auto& g : c->m_groupInfos) {
        EXPECT_EQ(g.m_minLevel, next);
        EXPECT_EQ(g.m_maxLevel - g.m_minLevel + 1, 90) << g.m_groupName;
        EXPECT_EQ(g.GetMaxRow(), 10) << g.m_groupName;
        next = g.m_maxLevel + 1;
    }
    // After the last group next is 271, so the groups end exactly at the configured maximum.
    EXPECT_EQ(next - 1, c->m_maxLevel);
}

// Follows the tables from the configured list through loading and preparation to their use, where
// the level groups get their names.
TEST(StartupScene, TablesPrepareFromTheConfiguredListAndNameTheGroups) {
    StartupScene s;
    TableManager* tables = TableManager::Instance();
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->m_tables.size(), 3u);
    EXPECT_EQ(tables->m_tables[0].Path(), "Tables/TextTable");
    EXPECT_EQ(tables->m_tables[1].Path(), "Tables/ProductTable");
    EXPECT_EQ(tables->m_tables[2].Path(), "Tables/DailyRewardTable");
    ASSERT_TRUE(tables->m_tables[0]) << "loaded while the scene was built";
    // The scene's controller prepares the tables when it starts, before the other managers.
    TextTable* text = tables->GetInstance<TextTable>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextTable::Instance(), text);
    // The prepared table is a different object from the loaded asset, and the static Instance
    // leads to the prepared one.
    EXPECT_NE(text, tables->m_tables[0].Get()) << "a working copy";
    const ContentsConfigure* c = ContentsConfigure::Instance();
    for (int32_t i = 0; i < 3; ++i) {
        const std::string name = c->GetLevelGroupName(i);
        EXPECT_FALSE(name.empty());
        // The configured group name serves as the text key; getting the key itself back would mean
        // that no text was found for it.
        EXPECT_NE(name, c->m_groupInfos[static_cast<size_t>(i)].m_groupName) << "localized";
    }
}

// Covers both starts: with an empty store the default theme is taken and also written to the
// store, and with a stored index that theme is taken.
TEST(StartupScene, ThemesStartOnTheDefaultOrTheStoredChoice) {
    {
        // The inner block ends this scene, with its managers and its store, before the second one
        // is built; both register the same single instances.
        StartupScene s;
        const ThemeManager* m = ThemeManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_GE(m->m_themes.size(), 5u);
        EXPECT_EQ(m->m_default, Kestu::Options::DEFAULT_THEME);
        EXPECT_EQ(m->CurrentIndex(), m->m_default);
        // The fallback of -1 is no theme's index, so a key that was never written fails here.
        EXPECT_EQ(rt::SettingsStore::Current().GetInt(ThemeManager::THEME_KEY, -1), m->m_default);
        // Each theme's own index must equal its place in the list.
        for (size_t i = 0; i < m->m_themes.size(); ++i) EXPECT_EQ(m->m_themes[i].m_index, static_cast<int32_t>(i));
    }
    auto store = std::make_unique<rt::SettingsStore>();
    // Has to be in the store before the scene is built, because the theme is chosen during
    // start-up.
    store->SetInt(ThemeManager::THEME_KEY, 1);
    StartupScene s(std::move(store));
    EXPECT_EQ(ThemeManager::Instance()->CurrentIndex(), 1);
}

TEST(StartupScene, SystemConfigurationValues) {
    // The request is static and outlives a scene, so it is cleared before the build to keep an
    // earlier test from deciding the debug mode below.
    SystemConfigure::SetDebugRequested(false);
    StartupScene s;
    const SystemConfigure* sys = SystemConfigure::Instance();
    ASSERT_NE(sys, nullptr);
    EXPECT_FALSE(sys->m_isDebugMode);
    EXPECT_EQ(sys->m_logLevel, Kestu::Log::Level::Info);
    EXPECT_FALSE(sys->m_androidMarketUrl.empty());
    EXPECT_FALSE(sys->m_iosMarketUrl.empty());
    EXPECT_FALSE(sys->m_privacyPolocyKrUrl.empty());
    EXPECT_FALSE(sys->m_isStarted) << "the scene's flow starts the services, not the template";
}
