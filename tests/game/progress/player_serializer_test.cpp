/*
 * Checks PlayerSerializer against texts written by the standard .NET serializer, in both
 * directions. Stored records must decode to known values and encode again to the very same text,
 * and a record built up by adding levels must give that text as well. The remaining tests feed it
 * wrong graphs, bad Base64 and cut streams, which must come back empty with a reason in the error.
 * Capacity and version are compared too, because the stream holds them and a wrong one changes the
 * text.
 */
#include "game/progress/player_serializer.h"

#include <gtest/gtest.h>

#include "game/progress/fixture.h"
#include "runtime/text/base64.h"

namespace {

using Combyx::Player;
using Combyx::PlayerSerializer;
using progress_test::Fixture;

// What one fixture should decode to. The capacity and version are compared only when count is set,
// so they are just zeros for a record without a list.
struct Expected {
    const char* fixture;
    int32_t hintPoints;
    std::optional<int32_t> count;  // nullopt: stored without a list
    int32_t capacity;
    int32_t version;
};

TEST(PlayerSerializer, StandardStreamsDecodeAndEncodeToTheSameText) {
    // Most capacities come from doubling, starting at 4: 300 levels need 512, and 6 levels need 8.
    // capacity_300 holds ten levels with room for exactly 300, so the capacity has to be read from
    // the stream and not worked out from the count.
    const Expected cases[] = {
        {"new_player", 10, 0, 0, 0},     {"five_levels", 42, 5, 8, 5},     {"three_of_four", 10, 3, 4, 3},
        {"no_list", 7, std::nullopt, 0, 0}, {"levels_300", 10, 300, 512, 300}, {"capacity_300", 10, 10, 300, 10},
        {"other_library", 10, 6, 8, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = Fixture(c.fixture);
        ASSERT_FALSE(text.empty());
        std::string error;
        auto player = PlayerSerializer::FromBase64(text, error);
        ASSERT_TRUE(player) << error;
        EXPECT_EQ(player->m_hintPoints, c.hintPoints);
        ASSERT_EQ(player->m_levelRecords.has_value(), c.count.has_value());
        if (c.count) {
            const auto& levels = *player->m_levelRecords;
            EXPECT_EQ(levels.Count(), *c.count);
            EXPECT_EQ(levels.Capacity(), c.capacity);
            EXPECT_EQ(levels.Version(), c.version);
            for (int32_t k = 0; k < levels.Count(); ++k) {
                EXPECT_EQ(levels[k].m_level, k + 1);
                // The fixtures follow a pattern: level 5 has rating 5 % 3 = 2, and a level with
                // time 0 has rating 0.
                EXPECT_EQ(levels[k].m_rating, levels[k].m_playTime == 0.0f ? 0 : (k + 1) % 3);
            }
        }
        EXPECT_EQ(PlayerSerializer::ToBase64(*player), text);
    }
}

TEST(PlayerSerializer, ReadsEveryField) {
    std::string error;
    auto player = PlayerSerializer::FromBase64(Fixture("five_levels"), error);
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(player->m_checkedDays, 9);
    // Together with the next value, a negative number and the largest int32_t, this shows that the
    // fields are read as signed 32-bit values.
    EXPECT_EQ(player->m_adRewardedDay, -3);
    EXPECT_EQ(player->m_latestDailySpin, 2147483647);
    EXPECT_EQ(player->m_latestCheckDay, 17);
    EXPECT_TRUE(player->m_isAssessment);
    EXPECT_EQ(player->m_streamNames.library, Player::DEFAULT_LIBRARY);
    const auto& levels = *player->m_levelRecords;
    // Level n has time 10.5 + n * 0.37, so level 1 has 10.87 and level 5 has 12.35. Level 3 is the
    // exception with 0.
    EXPECT_FLOAT_EQ(levels[0].m_playTime, 10.5f + 0.37f);
    EXPECT_EQ(levels[2].m_playTime, 0.0f);
    EXPECT_EQ(levels[2].m_rating, 0);
    EXPECT_FLOAT_EQ(levels[4].m_playTime, 10.5f + 5 * 0.37f);

    auto other = PlayerSerializer::FromBase64(Fixture("other_library"), error);
    ASSERT_TRUE(other) << error;
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(other->m_streamNames.library.rfind("PuzzleGame,", 0), 0u);
}

// A record grown here through the list's own rules gives the bytes the standard serializer wrote.
TEST(PlayerSerializer, RecordBuiltHereMatchesTheStandardBytes) {
    std::string error;
    for (const char* name : {"new_player", "five_levels", "levels_300"}) {
        SCOPED_TRACE(name);
        auto stored = PlayerSerializer::FromBase64(Fixture(name), error);
        ASSERT_TRUE(stored) << error;
        Player built = *stored;
        // Keeps the other fields and the stream names but starts an empty list, so capacity and
        // version result from the adds alone. This only works for fixtures whose list grew the
        // same way; capacity_300 would not match, as doubling from 4 never reaches 300.
        built.m_levelRecords.emplace();
        for (const auto& level : stored->m_levelRecords->Entries()) built.m_levelRecords->Add(level);
        EXPECT_EQ(PlayerSerializer::ToBase64(built), Fixture(name));
    }
}

TEST(PlayerSerializer, RefusesGraphsThatAreNotAUsablePlayer) {
    // The null entry and the gap are refused at this level, although PlayerManager::Load can put
    // the same fixtures in order. Entry numbers in the messages start at 0, so entry 1 should hold
    // level 2.
    const std::pair<std::string, const char*> cases[] = {
        {Fixture("root_level"), "Combyx.Level"},
        {Fixture("null_entry"), "level entry 1 is null"},
        {Fixture("level_gap"), "level entry 1 holds level 3"},
        {rt::Base64::Encode(std::string_view("plain text, not a graph")), "header"},
        {"not base64!", "Base64"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(PlayerSerializer::FromBase64(text, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// Every cut of a real stream before its end record is refused without reading past the cut.
TEST(PlayerSerializer, EveryTruncationIsRefused) {
    std::string error;
    auto bytes = rt::Base64::Decode(Fixture("three_of_four"), error);
    ASSERT_TRUE(bytes);
    // The fixtures hold the whole stream buffer, with unused zero bytes after the end record. Cuts
    // within that padding would still leave a complete stream, so they must not be among the cuts
    // tried.
    size_t end = bytes->size();
    while (end > 0 && (*bytes)[end - 1] == 0) --end;  // the end record is the last non-zero byte
    ASSERT_EQ((*bytes)[end - 1], 11);
    // Starts at 0, so the empty stream is tried as well, and stops one byte short of a complete
    // one.
    for (size_t cut = 0; cut < end; ++cut) {
        std::vector<uint8_t> part(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(PlayerSerializer::Deserialize(part, error)) << "cut at " << cut;
    }
    // The counterpart to the loop: with the end record in place the stream is accepted, even
    // without the padding.
    std::vector<uint8_t> trimmed(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end));
    EXPECT_TRUE(PlayerSerializer::Deserialize(trimmed, error)) << error;
}

}  // namespace
