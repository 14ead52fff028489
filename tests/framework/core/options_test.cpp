#include "framework/core/options.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "framework/ui/theme_manager.h"
#include "runtime/core/application.h"
#include "runtime/core/engine.h"
#include "runtime/storage/settings_keeper.h"
#include "runtime/storage/settings_store.h"
#include "support/global_state.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

using Kestu::Options;

namespace {
// A fresh in-memory store per test, so nothing leaks between tests.
class OptionsTest : public ::testing::Test {
protected:
    testing_support::GlobalState m_globals;  // a fresh store in memory
    rt::SettingsStore& Store() { return rt::SettingsStore::Current(); }
};

struct Switch {
    std::string_view key;
    bool (*get)();
    void (*set)(bool);
    bool freshValue;
};
const Switch SWITCHES[] = {
    {Options::SOUND_KEY, &Options::SoundOn, &Options::SetSoundOn, true},
    {Options::VIBRATION_KEY, &Options::Vibration, &Options::SetVibration, true},
    {Options::NOTIFICATION_KEY, &Options::AllowNotification, &Options::SetAllowNotification, true},
    {Options::AUTO_SIGNIN_KEY, &Options::AudoSignIn, &Options::SetAudoSignIn, true},
    {Options::LIGHT_KEY, &Options::IsDaylight, &Options::SetIsDaylight, true},
    {Options::TERMS_KEY, &Options::TermsAndPrivacyAgreed, &Options::SetTermsAndPrivacyAgreed, false},
};
}  // namespace

TEST_F(OptionsTest, FreshInstallReadsDefaultsAndWritesOneOrZero) {
    for (const Switch& s : SWITCHES) {
        SCOPED_TRACE(std::string(s.key));
        EXPECT_EQ(s.get(), s.freshValue);
        EXPECT_FALSE(Store().HasKey(s.key)) << "reading must not store anything";
        s.set(!s.freshValue);
        EXPECT_EQ(Store().GetInt(s.key, -9), s.freshValue ? 0 : 1);
        EXPECT_EQ(s.get(), !s.freshValue);
        s.set(s.freshValue);
        EXPECT_EQ(Store().GetInt(s.key, -9), s.freshValue ? 1 : 0);
    }
}

TEST_F(OptionsTest, StoredIntegersAboveZeroAreOn) {
    const std::pair<int32_t, bool> cases[] = {{2, true}, {57, true}, {1, true}, {0, false}, {-1, false}, {-40, false}};
    for (const Switch& s : SWITCHES)
        for (auto [stored, on] : cases) {
            Store().SetInt(s.key, stored);
            EXPECT_EQ(s.get(), on) << s.key << " = " << stored;
        }
}

TEST_F(OptionsTest, EveryAccessGoesToTheStore) {
    Options::SetSoundOn(true);
    Store().SetInt(Options::SOUND_KEY, 0);  // another writer, e.g. a reset of the settings
    EXPECT_FALSE(Options::SoundOn());
    // A string under the key is not a switch value; the default applies.
    Store().SetString(Options::TERMS_KEY, "1");
    EXPECT_FALSE(Options::TermsAndPrivacyAgreed());
}

namespace {
// Each switch set to the opposite of its default, and a theme chosen.
void SetEverything(bool flipped) {
    Options::SetSoundOn(!flipped);
    Options::SetVibration(!flipped);
    Options::SetAllowNotification(!flipped);
    Options::SetAudoSignIn(!flipped);
    Options::SetIsDaylight(!flipped);
    Options::SetTermsAndPrivacyAgreed(flipped);
    rt::SettingsStore::Current().SetInt(Kestu::UI::ThemeManager::THEME_KEY, flipped ? 3 : 1);
}
// -1 for a store with a missing value, 0 or 1 for one consistent set, 2 for a mix.
int Which(const fs::path& file) {
    rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(file));
    const int theme = rt::SettingsStore::Current().GetInt(Kestu::UI::ThemeManager::THEME_KEY, -1);
    if (theme != 1 && theme != 3) return -1;
    const bool flipped = theme == 3;
    const bool same = Options::SoundOn() == !flipped && Options::Vibration() == !flipped &&
                      Options::AllowNotification() == !flipped && Options::AudoSignIn() == !flipped &&
                      Options::IsDaylight() == !flipped && Options::TermsAndPrivacyAgreed() == flipped;
    return same ? int(flipped) : 2;
}

// Runs `body` in a child process with the store on `file` and an engine; the child says it is
// ready by calling the function it is given. -1 when no child could be made.
template <class Body>
pid_t Spawn(const fs::path& file, int ready[2], Body body) {
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(file));
        rt::Engine engine;
        body(engine, [&] { (void)!write(ready[1], "r", 1); });
        _exit(0);
    }
    return child;
}

// Waits for a child that signals readiness on `ready` (one byte), then for its end; the status.
int Reap(pid_t child, int ready[2], int signal, useconds_t delay = 0) {
    char c;
    const bool signalled = read(ready[0], &c, 1) == 1;
    if (delay) usleep(delay);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    return signalled ? status : -1;
}

struct OptionsOnDisk : ::testing::Test {
    fs::path File() const { return temp / "settings.db"; }
    testing_support::GlobalState globals;
    testing_support::TempDir temp{"options"};
};
}  // namespace

// A run changes every option and ends on SIGTERM without a player save: the next run reads them.
TEST_F(OptionsOnDisk, SetOptionsSurviveTheEndOfTheProcess) {
    int ready[2];
    const pid_t child = Spawn(File(), ready, [](rt::Engine& engine, auto signalReady) {
        rt::SettingsKeeper keeper(engine);
        SetEverything(true);  // and no frame ends after it
        signalReady();
        while (!rt::Application::QuitRequested()) usleep(1000);
    });
    ASSERT_GE(child, 0);
    const int status = Reap(child, ready, SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Which(File()), 1);
}

// Killed outright just after changes: each frame's changes are one transaction, so the next run
// finds every option of one frame, old or new, never a mix and never a broken store.
TEST_F(OptionsOnDisk, KilledRightAfterAChangeKeepsTheOldOrTheNewValues) {
    std::mt19937 random(99);
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        const pid_t child = Spawn(File(), ready, [](rt::Engine& engine, auto signalReady) {
            rt::SettingsKeeper keeper(engine, false);
            SetEverything(false);
            engine.Step(1.0f / 60);
            signalReady();
            for (bool flipped = true;; flipped = !flipped) {
                SetEverything(flipped);
                engine.Step(1.0f / 60);
            }
        });
        ASSERT_GE(child, 0);
        const int status = Reap(child, ready, SIGKILL, std::uniform_int_distribution<useconds_t>(1, 3000)(random));
        ASSERT_TRUE(WIFSIGNALED(status));
        testing_support::LogCapture log;
        const int which = Which(File());
        EXPECT_TRUE(which == 0 || which == 1) << "round " << round << ": " << which;
        EXPECT_TRUE(log.Lines().empty());
    }
}
