#include "runtime/storage/settings_keeper.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "runtime/storage/settings_store.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
struct SettingsKeeperTest : ::testing::Test {
    void SetUp() override { rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(dir / "settings.db")); }
    // What another process starting now would read.
    int32_t OnDisk(const char* key) const { return rt::SettingsStore::Open(dir / "settings.db")->GetInt(key, -1); }
    rt::SettingsStore& Store() const { return rt::SettingsStore::Current(); }

    testing_support::TempDir temp{"keeper"};
    const fs::path dir = temp.Path();
    testing_support::Harness h;  // puts the previous store back
};
}  // namespace

TEST_F(SettingsKeeperTest, WritesAtFrameEndOnPauseOnFocusLossAndAtTheEnd) {
    auto keeper = std::make_unique<rt::SettingsKeeper>(h.Engine(), false);
    Store().SetInt("a", 1);
    Store().SetInt("b", 2);
    EXPECT_EQ(OnDisk("a"), -1);  // not yet: the frame batches its changes
    h.Step();
    EXPECT_EQ(OnDisk("a"), 1);
    EXPECT_EQ(OnDisk("b"), 2);
    EXPECT_FALSE(Store().HasUnsavedChanges());

    Store().SetInt("a", 3);
    h.Engine().SendApplicationPause(true);
    EXPECT_EQ(OnDisk("a"), 3);
    Store().SetInt("a", 4);
    h.Engine().SendApplicationFocus(false);
    EXPECT_EQ(OnDisk("a"), 4);
    Store().DeleteKey("b");
    keeper.reset();  // the end of the run
    EXPECT_EQ(OnDisk("b"), -1);

    Store().SetInt("a", 5);  // no keeper any more: nothing is written by the frame
    h.Step();
    EXPECT_EQ(OnDisk("a"), 4);
}
