// Options, theme and consent chosen on the screens reach the disk by the time the game has quit
// through its quit dialog, and read back in a new run.
#include <gtest/gtest.h>

#include "framework/core/options.h"
#include "framework/platform/device.h"
#include "game/screens/ui_eu_stipulation.h"
#include "game/screens/ui_setting.h"
#include "game/screens/ui_theme.h"
#include "runtime/core/application.h"
#include "runtime/storage/settings_keeper.h"
#include "runtime/storage/settings_store.h"
#include "screen_fixture.h"

namespace {

// Gives the test a settings store of its own, in a file under the fixture's root folder. The store
// that was current waits in m_previous and is put back in TearDown, so choices made here do not
// leak into other tests.
class PersistenceTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        m_file = m_root / "settings.db";
        // SetCurrent hands back the store it replaces. The path stays in m_file so that the test
        // can open the same file a second time.
        m_previous = rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(m_file));
    }
    void TearDown() override {
        rt::SettingsStore::SetCurrent(std::move(m_previous));
        ScreenTest::TearDown();
    }
    std::filesystem::path m_file;
    std::unique_ptr<rt::SettingsStore> m_previous;
};

TEST_F(PersistenceTest, ChoicesOnTheScreensSurviveQuit) {
    Kestu::Sys::Device::SetCountryOverride(std::string("FR"));
    auto* themes = MakeThemes(0);
    {
        // The block bounds the keeper's life: it is destroyed before the file is opened again
        // below, as at the end of a run.
        rt::SettingsKeeper keeper(m_h->Engine(), false);
        auto* setting = Open<Combyx::UISetting>("Setting");
        ASSERT_TRUE(ClickOn(setting, "Content/Switches/Sound/Switch"));       // sound off
        ASSERT_TRUE(ClickOn(setting, "Content/Switches/Vibration/Switch"));   // vibration off
        setting->OpenGDPRGuide();
        m_h->StepSeconds(1.0f);
        auto* eu = dynamic_cast<Combyx::UIEUStipulation*>(m_ui->Find("EUStipulation"));
        ASSERT_NE(eu, nullptr);
        ASSERT_TRUE(ClickOn(eu, "Content/Allow/Switch"));
        ASSERT_TRUE(ClickOn(eu, "Content/Confirm"));
        m_h->StepSeconds(1.0f);
        setting->Close();
        m_h->StepSeconds(1.0f);
        auto* theme = Open<Combyx::UITheme>("Theme");
        ASSERT_TRUE(ClickOn(theme, "Content/Light/Switch"));  // night
        ASSERT_TRUE(ClickOn(theme, "Content/Fan/Arm3/3"));
        m_h->StepSeconds(1.0f);
        ASSERT_EQ(themes->CurrentIndex(), 3);
        auto* quit = Open("Quit");
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(ClickOn(quit, "Content/Quit"));
        EXPECT_TRUE(rt::Application::QuitRequested());
        // The quit request is static state and would still be set for later tests.
        rt::Application::ResetQuit();
    }  // the end of the run
    // A new run reads the same file.
    std::unique_ptr<rt::SettingsStore> reread = rt::SettingsStore::Open(m_file);
    ASSERT_TRUE(reread);
    // The fallback -1 differs from the expected value, so a key that was not written fails instead
    // of passing as 0.
    EXPECT_EQ(reread->GetInt(Kestu::Options::SOUND_KEY, -1), 0);
    EXPECT_EQ(reread->GetInt(Kestu::Options::VIBRATION_KEY, -1), 0);
    // Here the fallback is the expected value: the check passes with the key absent or stored as
    // 1, and fails if a click turned notifications off.
    EXPECT_EQ(reread->GetInt(Kestu::Options::NOTIFICATION_KEY, 1), 1) << "untouched";
    EXPECT_EQ(reread->GetInt(Kestu::Options::LIGHT_KEY, -1), 0);
    EXPECT_EQ(reread->GetInt(Kestu::Options::TERMS_KEY, -1), 1);
    EXPECT_EQ(reread->GetInt(Kestu::UI::ThemeManager::THEME_KEY, -1), 3);
}

}  // namespace
