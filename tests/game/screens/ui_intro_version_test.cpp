/*
 * Checks when the intro screen offers an update. A test writes a remote version to a file, lets
 * the remote config fetch it, opens the intro and compares the x position of the update button
 * before and after the time a slide takes. A newer version enables the button and moves it left by
 * UPDATE_OFFSET, while the other values leave it disabled and in place. The remote version has to
 * be in place before the screen opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/platform/remote_config.h"
#include "game/screens/ui_intro.h"
#include "runtime/core/paths.h"
#include "runtime/ui/button.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/text.h"
#include "screen_fixture.h"
#include "support/log_capture.h"

namespace {

using Kestu::Sys::Device;
using Kestu::Sys::RemoteConfig;

class IntroVersionTest : public screens_test::ScreenTest {
protected:
    // The persistent folder is pointed at the test's own root, where Remote() writes its file. The
    // configure object is created inactive so that the analytics flag is already set when it goes
    // active.
    void SetUp() override {
        ScreenTest::SetUp();
        rt::Paths::SetPersistentDataFolder(m_root);
        Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
        Kestu::Options::SetTermsAndPrivacyAgreed(true);
        Device::SetReachableOverride(true);
        auto* go = rt::GameObject::Create("SystemConfigure", nullptr, false);
        go->AddComponent<Kestu::Sys::SystemConfigure>()->SetIsAnalyticsReady(true);
        go->SetActive(true);
        RemoteConfig::SetDefaults({{"version_android", "1.0.0"}, {"version_ios", "1.0.0"}});
    }
    // The remote version as activated by an earlier fetch.
    void Remote(const std::string& version) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Fetch() runs. For 1.10.0 it holds {"version_android": "1.10.0"}.
        std::ofstream(m_root / "remote_config.json") << R"({"version_android": ")" + version + R"("})";
        RemoteConfig::Fetch();
    }
    // The cast is to a reference, so a button without a RectTransform throws instead of giving a
    // false position.
    static float X(Combyx::UIIntro* intro) {
        return dynamic_cast<rt::RectTransform&>(intro->m_updateButton->transform()).AnchoredPosition().x;
    }
};

TEST_F(IntroVersionTest, ANewerRemoteSlidesTheUpdateButtonIn) {
    Remote("1.10.0");
    testing_support::LogCapture log;
    auto* intro = m_ui->Open<Combyx::UIIntro>("Intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->m_updateButton, nullptr);
    // Taken before any frame is stepped, while the button is still at its waiting place. The slide
    // lowers x, hence start minus the later position below.
    const float start = X(intro);
    EXPECT_TRUE(intro->m_updateButton->Interactable());
    m_h->StepSeconds(0.6f);
    EXPECT_NEAR(start - X(intro), Combyx::UIIntro::UPDATE_OFFSET, 0.5f) << "from 200 units right back to its place";
    EXPECT_TRUE(log.Contains("Update available: 1.10.0"));
    auto* version = ChildAs<rt::Text>(intro, "Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetText(), "VERSION: " + std::string(Device::Version()));
}

TEST_F(IntroVersionTest, NoOfferLeavesTheButtonOutOfViewAndDisabled) {
    // Values that must not lead to an offer, among them the default version itself, a lower one
    // and a text that is no version number.
    for (const char* remote : {"1.0.0", "0.9.9", "banana", ""}) {
        SCOPED_TRACE(remote);
        Remote(remote);
        auto* intro = m_ui->Open<Combyx::UIIntro>("Intro");
        ASSERT_NE(intro, nullptr);
        const float out = X(intro);
        // The same 0.6 s in which the slide above completes, so a slide started by mistake would
        // show.
        m_h->StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(X(intro), out) << "it stays where it waits";
        EXPECT_FALSE(intro->m_updateButton->Interactable());
        // The HUD is cached: a second opening checks again from the same place.
        intro->Close();
        // Gives the closing time to finish, so that the next Open() is a real second opening.
        m_h->StepSeconds(0.5f);
        m_ui->Open("Intro");
        m_h->StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(X(intro), out);
        intro->Close();
        m_h->StepSeconds(0.5f);
    }
}

}  // namespace
