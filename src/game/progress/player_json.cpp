/*
 * Turns a player record into indented JSON and back while keeping details that plain JSON would
 * lose, such as names that are not UTF-8 and times that are not finite. Reading is strict: small
 * helpers check one field at a time and throw Failure, which FromJson catches in one place and
 * turns into its error message. TextValue pairs with Text, and the two Time functions pair with
 * each other, so a change of format on one side needs the same change on the other.
 */
#include "game/progress/player_json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/serial/json_depth.h"
#include "runtime/serial/nrbf_reader.h"

namespace Combyx {
namespace {

// Single-precision numbers, so times print as the shortest text that reads back to the same float.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The order must match the ints array in FromJson, which pairs names and members by index.
constexpr const char* INT_FIELDS[] = {"m_checkedDays", "m_adRewardedDay", "m_latestDailySpin", "m_latestCheckDay",
                                      "m_hintPoints"};

// Thrown only by Fail. It does not derive from std::exception, so the helpers that can throw it
// must be called inside the try block of FromJson.
struct Failure {
    std::string message;
};
[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

// The where text is put in front of the message, such as "entry 3: ", and is empty for fields of
// the record itself. The returned reference points into the object, which has to outlive it.
const Json& Field(const Json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) Fail(where + "\"" + name + "\" is missing");
    return *it;
}

int32_t Int(const Json& object, const char* name, const std::string& where = {}) {
    const Json& v = Field(object, name, where);
    // The test is on the written form: 3 passes, while 3.0 is parsed as a float and refused.
    if (!v.is_number_integer()) Fail(where + "\"" + name + "\" is not a whole number");
    const auto n = v.get<int64_t>();
    // The parser keeps non-negative whole numbers as unsigned, and 18446744073709551615 read as
    // signed becomes -1, which would pass the 32-bit test below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        Fail(where + "\"" + name + "\" is out of range");
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        Fail(where + "\"" + name + "\" is out of range");
    return static_cast<int32_t>(n);
}

bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that must follow the lead byte, with 4 marking a byte that
        // cannot lead. 0xE2 shifted right by four is 0xE, so two bytes follow.
        size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        if (n == 4 || i + n >= s.size()) return false;  // a stray continuation byte, or cut short
        // The mask keeps the payload bits of the lead byte, and each following byte adds six more.
        // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8 either.
        static constexpr uint32_t MIN[] = {0, 0x80, 0x800, 0x10000};
        // MIN[n] is the smallest value that needs n following bytes. C0 80 decodes to 0, below the
        // 0x80 for one following byte, so it is refused.
        if (cp < MIN[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += n + 1;
    }
    return true;
}

// A stored text that is not UTF-8 (a damaged or foreign record) keeps its bytes: JSON cannot hold
// them as a string, so it is written as {"bytes": "<hex>"}, which reads back to the same bytes.
Json TextValue(const std::string& s) {
    if (IsUtf8(s)) return Json(s);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    // The bytes are read as unsigned, because a negative char would index before the start of HEX.
    for (unsigned char c : s) {
        hex += HEX[c >> 4];
        hex += HEX[c & 15];
    }
    return Json{{"bytes", hex}};
}

std::string Text(const Json& object, const char* name) {
    const Json& v = Field(object, name, {});
    if (v.is_string()) return v.get<std::string>();
    // The object must hold "bytes" and nothing else. The even length required below lets the loop
    // take two digits at a time without running past the end.
    const auto bytes = v.is_object() && v.size() == 1 ? v.find("bytes") : v.end();
    if (bytes == v.end() || !bytes->is_string() || bytes->get_ref<const std::string&>().size() % 2 != 0)
        Fail(std::string("\"") + name + "\" is neither a text nor {\"bytes\": \"<hex>\"}");
    const std::string& hex = bytes->get_ref<const std::string&>();
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // from_chars stops at the first character that is not a digit, so "4g" would give 4
        // without an error; comparing the end pointer catches that.
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) Fail(std::string("\"") + name + "\" has bytes that are not hex");
        out += static_cast<char>(value);
    }
    return out;
}

// Times that JSON numbers cannot hold (infinities, NaN) are written as their bits, "0x7FC00000".
Json Time(float t) {
    if (std::isfinite(t)) return Json(t);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", std::bit_cast<uint32_t>(t));
    return Json(text);
}

float Time(const Json& object, const std::string& where) {
    const Json& v = Field(object, "m_playTime", where);
    // A whole number such as 12, typed by hand, is taken as a time too.
    if (v.is_number_integer()) return static_cast<float>(v.get<int64_t>());
    if (v.is_number_float()) return v.get<float>();
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        uint32_t bits = 0;
        // Ten characters are the prefix and eight digits, which fill the 32 bits exactly. Bits of
        // finite values are accepted as well: "0x3F800000" gives 1.0.
        if (s.size() == 10 && s.rfind("0x", 0) == 0) {
            auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
            if (ec == std::errc() && end == s.data() + s.size()) return std::bit_cast<float>(bits);
        }
    }
    Fail(where + "\"m_playTime\" is neither a number nor float bits like \"0x7FC00000\"");
}

}  // namespace

std::string PlayerJson::ToJson(const Player& player) {
    Json j;
    j["library"] = TextValue(player.m_streamNames.library);
    j["m_checkedDays"] = player.m_checkedDays;
    j["m_adRewardedDay"] = player.m_adRewardedDay;
    j["m_latestDailySpin"] = player.m_latestDailySpin;
    j["m_latestCheckDay"] = player.m_latestCheckDay;
    j["m_hintPoints"] = player.m_hintPoints;
    j["m_isAssessment"] = player.m_isAssessment;
    // Without a list there is no object to carry the type name, so it goes beside the null under
    // "listType". FromJson looks in the same two places.
    if (!player.m_levelRecords) {
        j["listType"] = TextValue(player.m_streamNames.listType);
        j["m_levelRecords"] = nullptr;
    } else {
        const LevelList& levels = *player.m_levelRecords;
        Json list;
        list["type"] = TextValue(player.m_streamNames.listType);
        list["capacity"] = levels.Capacity();
        list["version"] = levels.Version();
        Json items = Json::array();
        for (const Level& l : levels.Entries())
            items.push_back(Json{{"m_level", l.m_level}, {"m_playTime", Time(l.m_playTime)}, {"m_rating", l.m_rating}});
        list["items"] = std::move(items);
        j["m_levelRecords"] = std::move(list);
    }
    // dump throws on a string that is not UTF-8; the library and list type names have gone through
    // TextValue, so they cannot cause that.
    return j.dump(2) + "\n";
}

std::optional<Player> PlayerJson::FromJson(std::string_view text, std::string& error) {
    // A record nests four deep (record, list, items, level).
    if (std::string deep = rt::JsonDepth::Check(text, RECORD_DEPTH_LIMIT); !deep.empty()) {
        error = deep;
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    try {
        if (!j.is_object()) Fail("the record is not a JSON object");
        Player p;
        p.m_streamNames.library = Text(j, "library");
        if (p.m_streamNames.library.empty()) Fail("\"library\" is empty");
        int32_t* ints[] = {&p.m_checkedDays, &p.m_adRewardedDay, &p.m_latestDailySpin, &p.m_latestCheckDay,
                           &p.m_hintPoints};
        for (size_t i = 0; i < std::size(ints); ++i) *ints[i] = Int(j, INT_FIELDS[i]);
        const Json& assessment = Field(j, "m_isAssessment", {});
        if (!assessment.is_boolean()) Fail("\"m_isAssessment\" is not true or false");
        p.m_isAssessment = assessment.get<bool>();

        // The stored record names its list type even without a list; the game reads only lists of
        // levels, so a record of any other type would be thrown away on load.
        auto listType = [&p](const Json& holder, const char* name) {
            p.m_streamNames.listType = Text(holder, name);
            // The comma closes the type name in the prefix, so a list of Combyx.LevelInfo does not
            // pass.
            if (p.m_streamNames.listType.rfind("System.Collections.Generic.List`1[[Combyx.Level,", 0) != 0)
                Fail(std::string("\"") + name + "\" is not a list of Combyx.Level");
        };
        const Json& list = Field(j, "m_levelRecords", {});
        // A null list leaves m_levelRecords without a value, which is not the same as an empty
        // list, so the record is written back with null again.
        if (list.is_null()) {
            listType(j, "listType");
            return p;
        }
        if (!list.is_object()) Fail("\"m_levelRecords\" is neither null nor an object");
        listType(list, "type");
        const Json& items = Field(list, "items", "m_levelRecords: ");
        if (!items.is_array()) Fail("\"items\" is not an array");
        std::vector<Level> entries;
        entries.reserve(items.size());
        for (size_t k = 0; k < items.size(); ++k) {
            const std::string where = "entry " + std::to_string(k) + ": ";
            if (!items[k].is_object()) Fail(where + "not an object");
            Level level(Int(items[k], "m_level", where));
            // PlayerManager finds level n at index n - 1, so entry 0 has to hold level 1, entry 1
            // level 2, and so on without gaps.
            if (level.m_level != static_cast<int32_t>(k) + 1)
                Fail(where + "holds level " + std::to_string(level.m_level) + ", not " + std::to_string(k + 1));
            level.m_playTime = Time(items[k], where);
            level.m_rating = Int(items[k], "m_rating", where);
            entries.push_back(level);
        }
        const int32_t capacity = Int(list, "capacity", "m_levelRecords: ");
        // Refused here because the LevelList constructor would raise a capacity that is too small,
        // and the record would no longer match its text.
        if (capacity < static_cast<int64_t>(entries.size())) Fail("\"capacity\" is below the number of entries");
        if (capacity > rt::NrbfReader::MAX_ARRAY_LENGTH) Fail("\"capacity\" is larger than any stored record can be");
        p.m_levelRecords.emplace(std::move(entries), capacity, Int(list, "version", "m_levelRecords: "));
        return p;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace Combyx
