/*
 * Checks how resource names are looked up across two root folders, how seeded random ranges
 * behave, and how process-wide settings are put back after a test. The lookup test builds a small
 * folder tree, points the static roots at it and loads by name without extension. Roots,
 * templates, settings and listeners are shared static state, so the tests that change them hold a
 * GlobalState guard first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/paths.h"
#include "runtime/core/random.h"
#include "runtime/core/messenger.h"
#include "runtime/core/resources.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "support/global_state.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

TEST(Resources, ResolvesAcrossRootsAndRefusesEscapes) {
    testing_support::GlobalState globals;
    const fs::path base = fs::temp_directory_path() / ("combyx-res-" + std::to_string(::getpid()));
    fs::create_directories(base / "main" / "Levels");
    fs::create_directories(base / "gen" / "Sounds");
    std::ofstream(base / "main" / "Levels" / "level_0001.json") << "{\"a\":1}";
    std::ofstream(base / "gen" / "Sounds" / "drop.wav") << "RIFF";
    // Sits beside both roots, so "../secret" would reach it if the name were simply joined to
    // "main".
    std::ofstream(base / "secret.txt") << "no";
    rt::Paths::SetResourceRoot(base / "main");
    rt::Paths::SetGeneratedResourceRoot(base / "gen");

    EXPECT_EQ(rt::Resources::LoadText("Levels/level_0001"), "{\"a\":1}");
    EXPECT_FALSE(rt::Resources::LoadText("Levels/level_0002"));
    // The sound exists only under the generated root and only as .wav, so a hit needs both the
    // second root and the second extension.
    EXPECT_TRUE(rt::Resources::Resolve("Sounds/drop", {".ogg", ".wav"}));
    testing_support::LogCapture cap;
    EXPECT_FALSE(rt::Resources::LoadText("../secret"));
    EXPECT_FALSE(rt::Resources::LoadText("/etc/passwd"));
    EXPECT_TRUE(cap.Contains("refused"));

    fs::remove_all(base);
}

TEST(Random, SeededRangesStayInBounds) {
    rt::Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.Range(-3, 4);
        EXPECT_EQ(v, b.Range(-3, 4));
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMax |= v == 3;
        const float f = a.Range(0.5f, 1.5f);
        // The result is dropped; the draw keeps b level with a, or the next integer comparison
        // would read different points of the sequence.
        b.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Resources, ResetToDefaultsIsNotAnEmptyRootAndTheGuardPutsBackWhatWasThere) {
    testing_support::GlobalState outer;
    rt::Paths::ResetToDefaults();
    rt::Templates::ResetResourceRoot();
    const fs::path defaultRoot = rt::Paths::ResourceRoot();
    const fs::path defaultGenerated = rt::Paths::GeneratedResourceRoot();
    ASSERT_FALSE(defaultRoot.empty());
    EXPECT_EQ(rt::Templates::ResourceRoot(), defaultRoot.string());

    rt::Paths::SetGeneratedResourceRoot({});  // "no generated root" is a setting of its own
    rt::Templates::SetResourceRoot("elsewhere");
    rt::SettingsStore::Current().SetInt("k", 7);
    {
        testing_support::GlobalState inner;
        EXPECT_FALSE(rt::SettingsStore::Current().HasKey("k"));  // a fresh store inside
        rt::Paths::ResetToDefaults();
        rt::Templates::ResetResourceRoot();
        EXPECT_EQ(rt::Paths::GeneratedResourceRoot(), defaultGenerated);
        EXPECT_EQ(rt::Templates::ResourceRoot(), defaultRoot.string());
        rt::Paths::SetResourceRoot("x");
        rt::Templates::SetResourceRoot("y");
        rt::Messenger::AddListener("GUARD_TEST", [] {});
    }
    EXPECT_TRUE(rt::Paths::GeneratedResourceRoot().empty());
    // Both the "x" set inside and the inner reset are undone, field by field, back to the outer
    // test's values.
    EXPECT_EQ(rt::Paths::ResourceRoot(), defaultRoot);
    EXPECT_EQ(rt::Templates::ResourceRoot(), "elsewhere");
    EXPECT_EQ(rt::SettingsStore::Current().GetInt("k"), 7);
    EXPECT_EQ(rt::Messenger::ListenerCount("GUARD_TEST"), 0u);
}
