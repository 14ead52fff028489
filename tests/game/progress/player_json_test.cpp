/*
 * Tests the JSON form of a player record by sending stored records through ToJson and FromJson and
 * comparing the result in serialized form. The first tests cover values plain JSON has no place
 * for, such as infinities, NaN and text that is not UTF-8. The others damage good JSON in one spot
 * and expect a refusal whose error names the cause. Each starts from a fixture read by
 * PlayerSerializer, so that reader has to work first.
 */
#include "game/progress/player_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/progress/fixture.h"
#include "game/progress/player_serializer.h"

namespace {

using Combyx::PlayerJson;

TEST(PlayerJson, TimesThatJsonCannotHoldRoundTripAsBits) {
    std::string error;
    auto player = Combyx::PlayerSerializer::FromBase64(progress_test::Fixture("five_levels"), error);
    ASSERT_TRUE(player) << error;
    auto& levels = *player->m_levelRecords;
    levels[0].m_playTime = std::numeric_limits<float>::infinity();
    levels[1].m_playTime = std::bit_cast<float>(0xFFC00000u);  // the NaN .NET writes
    levels[3].m_playTime = -0.0f;
    levels[4].m_playTime = 0.1f;
    const std::string json = PlayerJson::ToJson(*player);
    EXPECT_NE(json.find("\"0x7F800000\""), std::string::npos);
    // A float widened to double would print as 0.10000000149..., so the comma straight after 0.1
    // shows that no extra digits were written.
    EXPECT_NE(json.find("0.1,"), std::string::npos) << "shortest float text";
    auto back = PlayerJson::FromJson(json, error);
    ASSERT_TRUE(back) << error;
    // The serialized bytes are compared because float equality would mislead here: NaN never
    // equals itself, and -0.0f equals 0.0f although their bits differ.
    EXPECT_EQ(Combyx::PlayerSerializer::Serialize(*back), Combyx::PlayerSerializer::Serialize(*player));
}

// Found by hand: a library name or list type that is not UTF-8 made the JSON writer throw.
TEST(PlayerJson, TextsThatAreNotUtf8KeepTheirBytes) {
    std::string error;
    auto player = Combyx::PlayerSerializer::FromBase64(progress_test::Fixture("five_levels"), error);
    ASSERT_TRUE(player) << error;
    const std::string good = player->m_streamNames.library;
    // Each text breaks UTF-8 in another way: bytes that never occur in it, a lead byte with
    // nothing after it, a three-byte sequence cut after two, an overlong slash, and an encoded
    // surrogate (U+D800).
    for (const std::string& bad : {std::string("Combyx\xff\xfe"), std::string("\xc3"), std::string("\xe2\x82"),
                                   std::string("\xc0\xaf"), std::string("\xed\xa0\x80")}) {
        // Every case changes its own copy, so the record read from the fixture stays good for the
        // check of valid text below.
        Combyx::Player p = *player;
        p.m_streamNames.library = bad;
        p.m_streamNames.listType = "System.Collections.Generic.List`1[[Combyx.Level, " + bad + "]]";
        // The game reads and writes it as any other record.
        auto stored = Combyx::PlayerSerializer::FromBase64(Combyx::PlayerSerializer::ToBase64(p), error);
        ASSERT_TRUE(stored) << error;
        const std::string json = PlayerJson::ToJson(*stored);
        EXPECT_NE(json.find("\"bytes\""), std::string::npos);
        auto back = PlayerJson::FromJson(json, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(Combyx::PlayerSerializer::ToBase64(*back), Combyx::PlayerSerializer::ToBase64(p));
    }
    // Valid UTF-8 stays a plain text.
    player->m_streamNames.library = good + " \u00e9\u20ac\U0001F600";
    EXPECT_EQ(PlayerJson::ToJson(*player).find("\"bytes\""), std::string::npos);
    const std::string text = PlayerJson::ToJson(*player);
    // In turn: an odd number of hex digits, characters that are not hex, a number where text
    // belongs, and an object without the "bytes" key.
    for (const char* broken : {R"({"bytes": "abc"})", R"({"bytes": "zz"})", R"({"bytes": 1})", R"({"other": "00"})"}) {
        std::string s = text;
        // The 11 skips the key with its quotes, colon and space, so only the value up to the end
        // of its line is replaced.
        const size_t at = s.find("\"library\": ") + 11;
        s.replace(at, s.find(",\n", at) - at, broken);  // one field a line
        EXPECT_FALSE(PlayerJson::FromJson(s, error)) << broken;
        EXPECT_NE(error.find("library"), std::string::npos) << error;
    }
}

TEST(PlayerJson, RefusesRecordsItCannotStore) {
    std::string error;
    auto player = Combyx::PlayerSerializer::FromBase64(progress_test::Fixture("three_of_four"), error);
    ASSERT_TRUE(player);
    const std::string good = PlayerJson::ToJson(*player);
    // Swaps the first occurrence only. A pattern that is no longer in the JSON fails the test
    // here, because the unchanged good text would otherwise be tried as a broken case.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // Without a list there are no entries to check against, so the type name alone has to cause
    // the refusal.
    auto nullList = [&](const std::string& type) {
        auto p = *player;
        p.m_levelRecords.reset();
        p.m_streamNames.listType = type;
        return PlayerJson::ToJson(p);
    };
    // The numbers sit right at the limits: 2147483648 is one more than int32_t can hold, capacity
    // 2 is below the three stored levels, and eight brackets inside the outer object make a depth
    // of nine.
    const std::pair<std::string, const char*> cases[] = {
        {"[1, 2", "not JSON"},
        {"[]", "not a JSON object"},
        {replaced("\"m_hintPoints\": 10", "\"m_hintPoints\": 2147483648"), "out of range"},
        {replaced("\"m_hintPoints\": 10", "\"m_hintPoints\": 1.5"), "not a whole number"},
        {replaced("\"m_isAssessment\": false", "\"m_isAssessment\": 0"), "true or false"},
        {replaced("\"m_level\": 2", "\"m_level\": 3"), "holds level 3"},
        {replaced("\"capacity\": 4", "\"capacity\": 2"), "below the number"},
        {replaced("\"capacity\": 4", "\"capacity\": 2000000000"), "larger than"},
        {replaced("\"m_playTime\": 10.87", "\"m_playTime\": \"fast\""), "float bits"},
        {replaced("System.Collections.Generic.List", "System.Collections.Generic.Dictionary"), "not a list"},
        {std::string(60'000, '[') + std::string(60'000, ']'), "nested 60000 deep"},  // crashed the encoder
        // Found by fuzzing: without a list, any list type was taken, and the game refused the record.
        {nullList("System.Collections.Generic.List`2[[Combyx.Level, Combyx]]"), "\"listType\" is not a list of Combyx.Level"},
        {replaced("\"m_hintPoints\": 10", "\"m_hintPoints\": [[[[[[[[10]]]]]]]]"), "nested 9 deep"},
    };
    for (const auto& [text, reason] : cases) {
        EXPECT_FALSE(PlayerJson::FromJson(text, error)) << reason;
        // The reason is checked as well as the refusal, so a text turned down for some other cause
        // does not count as a pass.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

}  // namespace
