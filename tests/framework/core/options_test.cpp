#include "framework/core/options.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/storage/settings_store.h"
#include "support/global_state.h"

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
