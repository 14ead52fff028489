/*
 * Drives PlayerManager through its static interface against a fresh settings store and compares
 * what it stores with the fixtures. Load takes the text under FILE_NAME, creates a record when
 * there is none, and sets aside a copy of text it has to replace or reorder. Later calls work on
 * the loaded record, so each test first calls Load or CreateNewPlayer, except the one that checks
 * the calls made too early. Broadcasts are counted by a listener and log lines by a LogCapture.
 */
#include "game/progress/player_manager.h"

#include <gtest/gtest.h>

#include "game/flow/event_defines.h"
#include "game/progress/fixture.h"
#include "game/progress/player_serializer.h"

#include <tuple>
#include "runtime/core/date_time.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"
#include "runtime/text/base64.h"
#include "support/global_state.h"
#include "support/log_capture.h"

namespace {

using Combyx::PlayerManager;

// Holds the shared setup. The manager, the store, the messenger and the clock are reached through
// static calls, so m_globals is what keeps one test from seeing the state of another.
class PlayerManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Messenger::AddListener(Combyx::EventDefines::UPDATE_ASSETS, [this] { ++m_updates; });
    }
    static rt::SettingsStore& Store() { return rt::SettingsStore::Current(); }

    testing_support::GlobalState m_globals;  // a fresh store, no record, the clock as it was
    // Number of UPDATE_ASSETS broadcasts since SetUp, raised by the listener registered there.
    int m_updates = 0;
};

TEST_F(PlayerManagerFixture, FirstStartCreatesAndStoresANewRecord) {
    testing_support::LogCapture log;
    ASSERT_TRUE(PlayerManager::Load());
    EXPECT_TRUE(log.Contains("LOAD PLAYER"));
    EXPECT_TRUE(log.Contains("SAVE PLAYER"));
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
    EXPECT_EQ(PlayerManager::LastLevel(), 0);
    EXPECT_EQ(PlayerManager::AvailableLevel(), 0);
    // The whole text is compared, so a change to any default field or to the stream layout of a
    // new record shows up here.
    EXPECT_EQ(Store().GetString(PlayerManager::FILE_NAME), progress_test::Fixture("new_player"));
}

TEST_F(PlayerManagerFixture, LoadingAndSavingAnUnchangedRecordKeepsItsText) {
    const std::string stored = progress_test::Fixture("five_levels");
    Store().SetString(PlayerManager::FILE_NAME, stored);
    PlayerManager::Load();
    EXPECT_EQ(PlayerManager::HintPoints(), 42);
    EXPECT_EQ(PlayerManager::LastLevel(), 5);
    EXPECT_EQ(PlayerManager::AvailableLevel(), 5);
    // Nothing was changed since the load, so the save has to give back the same text to the last
    // character, list capacity and version included.
    PlayerManager::Save();
    EXPECT_EQ(Store().GetString(PlayerManager::FILE_NAME), stored);
}

TEST_F(PlayerManagerFixture, RecordWithoutListGetsAnEmptyOne) {
    Store().SetString(PlayerManager::FILE_NAME, progress_test::Fixture("no_list"));
    PlayerManager::Load();
    EXPECT_EQ(PlayerManager::HintPoints(), 7);
    // Adding a level needs a list, so this fails if the missing one was not replaced during the
    // load.
    PlayerManager::ClearLevel(1, 3.0f, 1);
    EXPECT_EQ(PlayerManager::LastLevel(), 1);
}

TEST_F(PlayerManagerFixture, UnreadableValuesAreKeptUnderNumberedKeysAndReplaced) {
    const std::string notAGraph = rt::Base64::Encode(std::string_view("valid Base64, not a graph"));
    // The three fail at different stages: Base64 that decodes to something else, text that is not
    // Base64, and a proper graph whose root is a level instead of a player.
    const std::string texts[] = {notAGraph, "%%% not base64", progress_test::Fixture("root_level")};
    const char* keys[] = {"lumpet.player.unreadable", "lumpet.player.unreadable.2", "lumpet.player.unreadable.3"};
    // The store is not emptied between passes, so the keys used earlier are taken and each new
    // text has to find the next free number.
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        testing_support::LogCapture log;
        Store().SetString(PlayerManager::FILE_NAME, texts[i]);
        PlayerManager::Initialize();
        ASSERT_TRUE(PlayerManager::Load());
        EXPECT_TRUE(log.Contains("Cannot read the stored player record"));
        EXPECT_TRUE(log.Contains(keys[i]));
        EXPECT_EQ(PlayerManager::HintPoints(), 10);
        EXPECT_EQ(Store().GetString(PlayerManager::FILE_NAME), progress_test::Fixture("new_player"));
        // Looks at the earlier keys again too, since a later unreadable text must not overwrite
        // one already put aside.
        for (size_t j = 0; j <= i; ++j) EXPECT_EQ(Store().GetString(keys[j]), texts[j]);
    }
}

TEST_F(PlayerManagerFixture, ALevelListOutOfOrderIsPutInOrderAndKept) {
    using Combyx::Level;
    auto level = [](int32_t n, float time, int32_t rating) {
        Level l(n);
        l.m_playTime = time;
        l.m_rating = rating;
        return l;
    };
    Combyx::Player player;
    player.m_hintPoints = 42;
    // Out of order, a repeat (best time 8, best rating 2), a gap at 2, levels 0 and -3.
    player.m_levelRecords.emplace(std::vector<Level>{level(3, 12.0f, 1), level(1, 9.0f, 0), level(0, 1.0f, 2),
                                                     level(3, 8.0f, 0), level(-3, 1.0f, 2), level(3, 0.0f, 2)},
                                  8, 6);
    const std::string text = Combyx::PlayerSerializer::ToBase64(player);
    Store().SetString(PlayerManager::FILE_NAME, text);
    testing_support::LogCapture log;
    ASSERT_TRUE(PlayerManager::Load());
    EXPECT_EQ(log.Count("Put the stored level list in order"), 1u);
    EXPECT_FALSE(log.Contains("Cannot read"));
    // The text could be read, yet it is still copied under the unreadable key, because reordering
    // drops entries and the next save would lose them for good.
    EXPECT_EQ(Store().GetString(PlayerManager::UNREADABLE_KEY), text);
    EXPECT_EQ(Store().GetString(PlayerManager::FILE_NAME), text);  // not saved over until the next save
    EXPECT_EQ(PlayerManager::HintPoints(), 42);
    EXPECT_EQ(PlayerManager::LastLevel(), 3);
    // Level 3 is stored three times with times 12, 8 and 0 and ratings 1, 0 and 2. Time and rating
    // are merged separately, giving 8 and 2, and the 0 does not count as a best time. Level 2 is
    // filled in with zeros, and levels 0 and -3 are dropped.
    const std::tuple<int32_t, float, int32_t> expected[] = {{1, 9.0f, 0}, {2, 0.0f, 0}, {3, 8.0f, 2}};
    for (const auto& [n, time, rating] : expected) {
        auto info = PlayerManager::GetLevelInfo(n);
        ASSERT_TRUE(info) << n;
        EXPECT_EQ(info->m_level, n);
        EXPECT_EQ(info->m_playTime, time) << n;
        EXPECT_EQ(info->m_rating, rating) << n;
    }
    // The stored fixtures with a null entry and with a gap load the same way.
    for (const char* name : {"null_entry", "level_gap"}) {
        SCOPED_TRACE(name);
        PlayerManager::Initialize();
        // Emptying the store frees the unreadable key again, so each fixture's copy lands under
        // the plain key and not under a numbered one.
        Store().DeleteAll();
        Store().SetString(PlayerManager::FILE_NAME, progress_test::Fixture(name));
        log.Clear();
        ASSERT_TRUE(PlayerManager::Load());
        EXPECT_EQ(log.Count("Put the stored level list in order"), 1u);
        EXPECT_FALSE(log.Contains("Cannot read"));
        const Combyx::LevelList& levels = *PlayerManager::Record()->m_levelRecords;
        ASSERT_GT(levels.Count(), 0);
        // The rule the rest of the manager can build on: the entry at index k holds level k + 1,
        // with no gaps.
        for (int32_t k = 0; k < levels.Count(); ++k) EXPECT_EQ(levels[k].m_level, k + 1);
        EXPECT_EQ(Store().GetString(PlayerManager::UNREADABLE_KEY), progress_test::Fixture(name));
    }
}

TEST_F(PlayerManagerFixture, BeforeTheLoadEveryOperationLogsAndDoesNothing) {
    testing_support::LogCapture log;
    PlayerManager::AddHintPoints(5);
    EXPECT_FALSE(PlayerManager::ConsumeHintPoints(1));
    EXPECT_EQ(PlayerManager::HintPoints(), 0);
    EXPECT_FALSE(PlayerManager::IsNewDailyCheck());
    EXPECT_FALSE(PlayerManager::DailyCheck());
    EXPECT_EQ(PlayerManager::CheckedDay(), 0);
    PlayerManager::SetIsAssessmentComplete(true);
    EXPECT_FALSE(PlayerManager::IsAssessmentComplete());
    PlayerManager::ClearLevel(3, 10.0f, 2);
    EXPECT_EQ(PlayerManager::LastLevel(), 0);
    EXPECT_FALSE(PlayerManager::GetLevelInfo(1));
    EXPECT_EQ(PlayerManager::GetClearTime(1), 0.0f);
    PlayerManager::Save();
    EXPECT_FALSE(PlayerManager::IsValid());
    EXPECT_FALSE(Store().HasKey(PlayerManager::FILE_NAME));
    EXPECT_EQ(m_updates, 0);
    size_t errors = 0;
    for (const auto& line : log.Lines()) errors += line.channel == rt::LogChannel::Error;
    // Thirteen calls above log an error, from AddHintPoints to Save, the getters included. IsValid
    // and HasKey add none. One of the thirteen uses other words, which is why the next count is
    // 12.
    EXPECT_EQ(errors, 13u);  // one per operation
    EXPECT_EQ(log.Count("before the player record is loaded"), 12u);
    // Asked only after the errors were counted, so whatever this call logs does not change the 13.
    EXPECT_EQ(PlayerManager::AvailableLevel(), 0);

    ASSERT_TRUE(PlayerManager::Load());
    EXPECT_EQ(PlayerManager::HintPoints(), PlayerManager::NEW_PLAYER_HINT_POINTS);  // the early 5 are not in it
}

TEST_F(PlayerManagerFixture, ClearLevelFillsGapsAndKeepsTheBest) {
    PlayerManager::CreateNewPlayer();
    PlayerManager::ClearLevel(1, 20.0f, 1);
    PlayerManager::ClearLevel(2, 20.0f, 1);
    // Jumps from level 2 to 5, so entries for 3 and 4 have to be made to keep index and level
    // number in step. They carry time 0 and rating 0.
    PlayerManager::ClearLevel(5, 30.0f, 2);
    EXPECT_EQ(PlayerManager::LastLevel(), 5);
    EXPECT_EQ(PlayerManager::AvailableLevel(), 5);
    for (int level : {3, 4}) {
        ASSERT_TRUE(PlayerManager::GetLevelInfo(level));
        EXPECT_EQ(PlayerManager::GetLevelInfo(level)->m_level, level);
        EXPECT_EQ(PlayerManager::GetClearTime(level), 0.0f);
        EXPECT_EQ(PlayerManager::GetLevelInfo(level)->m_rating, 0);
    }
    struct Step {
        float time;
        int rating;
        float keptTime;
        int keptRating;
    };
    // Time and rating improve independently. 25 and 22 are slower than 20 and change nothing, 15
    // with rating 0 lowers the time but keeps rating 1, and 16 with rating 2 raises the rating but
    // keeps the time of 15.
    const Step steps[] = {{25.0f, 1, 20.0f, 1}, {22.0f, 0, 20.0f, 1}, {15.0f, 0, 15.0f, 1}, {16.0f, 2, 15.0f, 2}};
    for (const auto& s : steps) {
        PlayerManager::ClearLevel(1, s.time, s.rating);
        EXPECT_EQ(PlayerManager::GetClearTime(1), s.keptTime);
        EXPECT_EQ(PlayerManager::GetLevelInfo(1)->m_rating, s.keptRating);
    }
    // Clearing level 1 again moved this from 5 back to 1, so it is not simply the highest level in
    // the record.
    EXPECT_EQ(PlayerManager::AvailableLevel(), 1);
    // Level 6 is the first one past the list. Looking it up gives an empty result and a time of 0,
    // and adds no entry.
    EXPECT_FALSE(PlayerManager::GetLevelInfo(6));
    EXPECT_EQ(PlayerManager::GetClearTime(6), 0.0f);
    // Five adds from empty: capacity 4 then 8, and the counter follows every add.
    EXPECT_EQ(PlayerManager::Record()->m_levelRecords->Capacity(), 8);
    // The adds are levels 1 and 2, the fillers 3 and 4, and level 5. The four replays of level 1
    // change their entry in place and leave the counter alone.
    EXPECT_EQ(PlayerManager::Record()->m_levelRecords->Version(), 5);
}

TEST_F(PlayerManagerFixture, HintPointsBroadcastOnlyWhenTheyChange) {
    PlayerManager::CreateNewPlayer();
    // A new record has 10 points. Asking for 11 takes nothing, not even the 10 that are there, and
    // sends no broadcast.
    EXPECT_FALSE(PlayerManager::ConsumeHintPoints(11));
    EXPECT_EQ(m_updates, 0);
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
    // Spending exactly what is left is allowed and brings the points to 0. This and the following
    // add make the two broadcasts expected below.
    EXPECT_TRUE(PlayerManager::ConsumeHintPoints(10));
    PlayerManager::AddHintPoints(3);
    EXPECT_EQ(PlayerManager::HintPoints(), 3);
    EXPECT_EQ(m_updates, 2);
}

TEST_F(PlayerManagerFixture, DailyCheckCountsDaysOfTheMonth) {
    PlayerManager::CreateNewPlayer();
    rt::Clock::SetOverride(rt::DateTime(2026, 3, 5, 9));
    EXPECT_TRUE(PlayerManager::IsNewDailyCheck());
    testing_support::LogCapture log;
    EXPECT_TRUE(PlayerManager::DailyCheck());
    EXPECT_TRUE(log.Contains("Daily check - b: 0, n: 5"));
    // A second check on the same day is refused and must not raise the count, which stays at 1.
    EXPECT_FALSE(PlayerManager::DailyCheck());
    EXPECT_FALSE(PlayerManager::IsNewDailyCheck());
    EXPECT_EQ(PlayerManager::Record()->m_checkedDays, 1);
    // The 5th of a later month is the same day.
    rt::Clock::SetOverride(rt::DateTime(2026, 4, 5, 9));
    EXPECT_FALSE(PlayerManager::DailyCheck());
    // The 6th to the 11th add six checks to the one made on the 5th, which makes seven.
    for (int day = 6; day <= 11; ++day) {
        rt::Clock::SetOverride(rt::DateTime(2026, 4, day));
        EXPECT_TRUE(PlayerManager::DailyCheck());
    }
    EXPECT_EQ(PlayerManager::Record()->m_checkedDays, 7);
    // The stored count stays at 7 while the day in the cycle is back at 0 after the seventh check.
    EXPECT_EQ(PlayerManager::CheckedDay(), 0);
}

TEST_F(PlayerManagerFixture, ClearDeletesTheStoredRecord) {
    // Load on the empty store also saves the new record, so there is a stored key for Clear to
    // delete.
    PlayerManager::Load();
    ASSERT_TRUE(Store().HasKey(PlayerManager::FILE_NAME));
    PlayerManager::Clear();
    EXPECT_FALSE(PlayerManager::IsValid());
    EXPECT_FALSE(Store().HasKey(PlayerManager::FILE_NAME));
}

}  // namespace
