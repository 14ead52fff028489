/*
 * Turns a player record into a binary object graph and Base64 text, and back. Writing goes from
 * ToBase64 through Serialize to ToGraph; reading goes from FromBase64 through Deserialize to
 * FromGraph, and a failed read comes back as nullopt with a message. Both directions build their
 * class layouts with the same helpers, fed by the library and list type names kept in the player,
 * so a record that was read is written again under the names it came with. Values are matched to
 * members by position, so the member tables, the layouts and the code that fills or reads values
 * must change together.
 */
#include "game/progress/player_serializer.h"

#include <algorithm>

#include "runtime/serial/nrbf_reader.h"
#include "runtime/serial/nrbf_writer.h"
#include "runtime/text/base64.h"

namespace Combyx {
namespace {

constexpr const char* PLAYER_CLASS = "Combyx.Player";
constexpr const char* LEVEL_CLASS = "Combyx.Level";
constexpr const char* LEVEL_ARRAY_CLASS = "Combyx.Level[]";
// Only this much of the list's type name is checked. What follows the comma comes from the stream
// and is kept in m_streamNames.listType.
constexpr const char* LIST_PREFIX = "System.Collections.Generic.List`1[[Combyx.Level,";
// The order is part of the format: FromGraph and ToGraph use the positions directly, so
// m_hintPoints is value 4 and m_levelRecords value 6.
constexpr const char* PLAYER_MEMBERS[] = {"m_checkedDays", "m_adRewardedDay", "m_latestDailySpin", "m_latestCheckDay",
                                          "m_hintPoints",  "m_isAssessment",  "m_levelRecords"};
constexpr const char* LIST_MEMBERS[] = {"_items", "_size", "_version"};
constexpr const char* LEVEL_MEMBERS[] = {"m_level", "m_playTime", "m_rating"};

using rt::NrbfPrimitive;
using rt::NrbfType;
using rt::NrbfValue;

// Names and types pair up by position, so `types` needs one entry for each name, in the same
// order.
rt::NrbfClass MakeClass(std::string name, std::string library, std::span<const char* const> names,
                        std::vector<NrbfType> types) {
    rt::NrbfClass c;
    c.name = std::move(name);
    c.library = std::move(library);
    c.memberNames.assign(names.begin(), names.end());
    c.memberTypes = std::move(types);
    return c;
}

rt::NrbfClass PlayerClass(const Player::StreamNames& names) {
    const NrbfType i32 = NrbfType::Primitive(NrbfPrimitive::Int32);
    return MakeClass(PLAYER_CLASS, names.library, PLAYER_MEMBERS,
                     {i32, i32, i32, i32, i32, NrbfType::Primitive(NrbfPrimitive::Boolean),
                      NrbfType::SystemClass(names.listType)});
}
// The list class has an empty library, but its array member names the player's library, because
// the element class belongs there.
rt::NrbfClass ListClass(const Player::StreamNames& names) {
    const NrbfType i32 = NrbfType::Primitive(NrbfPrimitive::Int32);
    return MakeClass(names.listType, "", LIST_MEMBERS, {NrbfType::Class(LEVEL_ARRAY_CLASS, names.library), i32, i32});
}
rt::NrbfClass LevelClass(const Player::StreamNames& names) {
    const NrbfType i32 = NrbfType::Primitive(NrbfPrimitive::Int32);
    return MakeClass(LEVEL_CLASS, names.library, LEVEL_MEMBERS, {i32, NrbfType::Primitive(NrbfPrimitive::Single), i32});
}

// Vectors compare element by element, so a class with the same members in another order does not
// match. That is what lets callers read values by fixed index afterwards.
bool SameLayout(const rt::NrbfClass& actual, const rt::NrbfClass& expected) {
    return actual.name == expected.name && actual.library == expected.library &&
           actual.memberNames == expected.memberNames && actual.memberTypes == expected.memberTypes;
}

// Carries a message from any depth of FromGraph up to the catch in Deserialize.
struct Failure {
    std::string message;
};
// Being noreturn, it needs no else branch after it: code below a failed check can use what was
// checked.
[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

// Resolves `v` and insists on the exact layout. The result refers into `graph`, so it must not be
// kept longer than the graph.
const rt::NrbfObject& ClassObject(const rt::NrbfGraph& graph, const NrbfValue& v, const rt::NrbfClass& layout,
                                  const char* what) {
    const rt::NrbfObject* o = graph.Target(v);
    const rt::NrbfClass* c = o ? graph.ClassOf(*o) : nullptr;
    if (!c) Fail(std::string(what) + " is not an object");
    if (!SameLayout(*c, layout)) Fail(std::string(what) + " is a " + c->name + " of another shape");
    return *o;
}

// Puts a readable list that breaks "entry k holds level k + 1" back in order: by level, the best
// time (shortest, 0 meaning none) and rating of repeats, gaps as unplayed levels, levels below 1
// and above MAX_REPAIRED_LEVEL left out. Answers what it mended.
std::string Repair(std::vector<Level>& entries, int32_t nulls) {
    // Nulls never reach this list; the caller skipped and counted them. A null also counts as
    // missing if a higher level follows it: levels 1, null, 3 report one null and one missing,
    // while 1, 2, null simply ends at 2.
    std::vector<Level> sorted;
    int32_t dropped = 0, repeats = 0;
    for (const Level& l : entries) {
        // This has to come before the gap filling, as it limits the filled list to
        // MAX_REPAIRED_LEVEL entries.
        if (l.m_level < 1 || l.m_level > PlayerSerializer::MAX_REPAIRED_LEVEL) {
            ++dropped;
            continue;
        }
        sorted.push_back(l);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Level& a, const Level& b) { return a.m_level < b.m_level; });
    std::vector<Level> out;
    int32_t gaps = 0;
    for (const Level& l : sorted) {
        if (!out.empty() && out.back().m_level == l.m_level) {
            ++repeats;
            Level& kept = out.back();
            // A time of 0 or less never replaces a real one, and any real one replaces it. Times
            // 40 and 0 with ratings 1 and 2 merge into time 40, rating 2.
            if (l.m_playTime > 0.0f && (kept.m_playTime <= 0.0f || l.m_playTime < kept.m_playTime)) kept.m_playTime = l.m_playTime;
            kept.m_rating = std::max(kept.m_rating, l.m_rating);
            continue;
        }
        // `out` holds level k + 1 at index k throughout, so its size plus one is the next level
        // due. With level 1 stored and level 3 next, 2 < 3 adds an unplayed level 2, then 3 is
        // pushed.
        while (static_cast<int32_t>(out.size()) + 1 < l.m_level) {
            out.emplace_back(static_cast<int32_t>(out.size()) + 1);
            ++gaps;
        }
        out.push_back(l);
    }
    entries = std::move(out);
    return std::to_string(nulls) + " null, " + std::to_string(dropped) + " out of range, " + std::to_string(repeats) +
           " repeated, " + std::to_string(gaps) + " missing";
}

// Each check comes before the reads that depend on it. With `repaired` null, the first entry out
// of order fails the whole record.
Player FromGraph(const rt::NrbfGraph& graph, std::string* repaired) {
    const rt::NrbfObject* root = graph.Object(graph.root);
    const rt::NrbfClass* rootClass = root ? graph.ClassOf(*root) : nullptr;
    if (!rootClass) Fail("the root is not an object");
    if (rootClass->name != PLAYER_CLASS) Fail("the root is a " + rootClass->name + ", not a " + PLAYER_CLASS);
    // The count is tested first because the list's type name is taken from member 6 just below,
    // before the full layout can be compared.
    if (rootClass->memberTypes.size() != 7 || rootClass->memberTypes[6].kind != rt::NrbfBinaryType::SystemClass)
        Fail("the player record has other members");

    Player player;
    player.m_streamNames.library = rootClass->library;
    player.m_streamNames.listType = rootClass->memberTypes[6].className;
    const Player::StreamNames& names = player.m_streamNames;
    // The library and list type were just copied from this class and so match themselves; what
    // this really compares is the member names and the remaining types.
    if (!SameLayout(*rootClass, PlayerClass(names))) Fail("the player record has other members");
    if (names.listType.rfind(LIST_PREFIX, 0) != 0) Fail("the level records are a " + names.listType);

    const auto& v = root->values;
    player.m_checkedDays = v[0].AsInt32();
    player.m_adRewardedDay = v[1].AsInt32();
    player.m_latestDailySpin = v[2].AsInt32();
    player.m_latestCheckDay = v[3].AsInt32();
    player.m_hintPoints = v[4].AsInt32();
    player.m_isAssessment = v[5].AsBoolean();
    // A null list leaves m_levelRecords empty, which ToGraph writes as null again, so "no list"
    // and "empty list" stay distinct.
    if (v[6].kind == NrbfValue::Kind::Null) return player;

    const rt::NrbfObject& list = ClassObject(graph, v[6], ListClass(names), "the level list");
    const rt::NrbfObject* items = graph.Target(list.values[0]);
    if (!items || items->kind != rt::NrbfObject::Kind::Array ||
        items->elementType != NrbfType::Class(LEVEL_CLASS, names.library))
        Fail("the level list has no level array");
    // The array may have more slots than the list has entries: `size` counts the used ones at the
    // front, and the rest must be null.
    const int32_t size = list.values[1].AsInt32();
    const auto capacity = static_cast<int32_t>(items->values.size());
    if (size < 0 || size > capacity)
        Fail("the level list counts " + std::to_string(size) + " entries in " + std::to_string(capacity) + " slots");

    const rt::NrbfClass levelLayout = LevelClass(names);
    std::vector<Level> entries;
    entries.reserve(static_cast<size_t>(size));
    int32_t nulls = 0;
    // Once false it stays false, so one bad entry sends the whole list through Repair.
    bool inOrder = true;
    for (int32_t k = 0; k < capacity; ++k) {
        const NrbfValue& slot = items->values[static_cast<size_t>(k)];
        if (k >= size) {
            if (slot.kind != NrbfValue::Kind::Null) Fail("the level list has an entry past its count");
            continue;
        }
        if (slot.kind == NrbfValue::Kind::Null) {
            if (!repaired) Fail("level entry " + std::to_string(k) + " is null");
            ++nulls;
            inOrder = false;
            continue;
        }
        const rt::NrbfObject& level = ClassObject(graph, slot, levelLayout, "a level entry");
        Level entry(level.values[0].AsInt32());
        entry.m_playTime = level.values[1].AsSingle();
        entry.m_rating = level.values[2].AsInt32();
        // While nothing is wrong, entries.size() equals k. Slots holding levels 1 and 3 break at k
        // = 1, where level 2 is due; the strict message is then "level entry 1 holds level 3".
        if (entry.m_level != static_cast<int32_t>(entries.size()) + 1 || !inOrder) {
            if (!repaired) Fail("level entry " + std::to_string(k) + " holds level " + std::to_string(entry.m_level));
            inOrder = false;
        }
        entries.push_back(entry);
    }
    // `repaired` cannot be null here: without it, whatever clears inOrder has already thrown.
    if (!inOrder) *repaired = Repair(entries, nulls);
    // Capacity and version are carried along with the entries because ToGraph writes both back.
    player.m_levelRecords.emplace(std::move(entries), capacity, list.values[2].AsInt32());
    return player;
}

// Objects refer to each other by zero-based index, in the order they are added: root 0, list 1,
// array 2, then the levels from 3 on. Some references are written before their target exists, so
// the order of the AddObject calls must not change.
rt::NrbfGraph ToGraph(const Player& player) {
    const Player::StreamNames& names = player.m_streamNames;
    rt::NrbfGraph graph;
    const int32_t playerClass = graph.AddClass(PlayerClass(names));
    rt::NrbfObject root;
    root.classIndex = playerClass;
    root.values = {NrbfValue::Int32(player.m_checkedDays),  NrbfValue::Int32(player.m_adRewardedDay),
                   NrbfValue::Int32(player.m_latestDailySpin), NrbfValue::Int32(player.m_latestCheckDay),
                   NrbfValue::Int32(player.m_hintPoints),   NrbfValue::Boolean(player.m_isAssessment),
                   NrbfValue::Null()};
    graph.root = graph.AddObject(std::move(root));
    if (!player.m_levelRecords) return graph;

    const LevelList& levels = *player.m_levelRecords;
    const int32_t listClass = graph.AddClass(ListClass(names));
    const int32_t levelClass = graph.AddClass(LevelClass(names));
    // Three for the root, the list and the array, plus one for each level.
    graph.objects.reserve(3 + levels.Entries().size());
    rt::NrbfObject list;
    list.classIndex = listClass;
    // The list itself will take index objects.size(), so the array added right after it gets that
    // plus one: with only the root present, 1 + 1 = 2.
    list.values = {NrbfValue::Reference(static_cast<int32_t>(graph.objects.size()) + 1), NrbfValue::Int32(levels.Count()),
                   NrbfValue::Int32(levels.Version())};
    // The right side of an assignment is evaluated first, so the list is already added when the
    // root is looked up and its null in place 6 is replaced.
    graph.objects[static_cast<size_t>(graph.root)].values[6] = NrbfValue::Reference(graph.AddObject(std::move(list)));

    rt::NrbfObject items;
    items.kind = rt::NrbfObject::Kind::Array;
    items.elementType = NrbfType::Class(LEVEL_CLASS, names.library);
    // Slots past the count stay null, as FromGraph demands when it reads them. Count() must not
    // exceed Capacity(), or the loop below would write past the array.
    items.values.assign(static_cast<size_t>(levels.Capacity()), NrbfValue::Null());
    const int32_t first = static_cast<int32_t>(graph.objects.size()) + 1;
    for (int32_t k = 0; k < levels.Count(); ++k) items.values[static_cast<size_t>(k)] = NrbfValue::Reference(first + k);
    graph.AddObject(std::move(items));
    // Must follow the order of Entries(), since slot k already points at first + k.
    for (const Level& l : levels.Entries()) {
        rt::NrbfObject level;
        level.classIndex = levelClass;
        level.values = {NrbfValue::Int32(l.m_level), NrbfValue::Single(l.m_playTime), NrbfValue::Int32(l.m_rating)};
        graph.AddObject(std::move(level));
    }
    return graph;
}

}  // namespace

std::vector<uint8_t> PlayerSerializer::Serialize(const Player& player) {
    std::string error;
    auto bytes = rt::NrbfWriter::Write(ToGraph(player), error);
    // The graph is built here and always fits the format.
    if (!bytes) return {};
    // Fills up with zeros to the length of the stream's buffer, so the result is usually longer
    // than the graph itself.
    bytes->resize(rt::NrbfWriter::StreamBufferLength(bytes->size()), 0);
    // The move is needed because `bytes` is an optional: returning *bytes alone would copy the
    // buffer.
    return std::move(*bytes);
}

std::optional<Player> PlayerSerializer::Deserialize(std::span<const uint8_t> bytes, std::string& error,
                                                    std::string* repaired) {
    auto graph = rt::NrbfReader::Read(bytes, error);
    if (!graph) return std::nullopt;
    // Only Failure is turned into a message; any other exception passes through to the caller.
    try {
        return FromGraph(*graph, repaired);
    } catch (const Failure& f) {
        error = f.message;
    }
    return std::nullopt;
}

std::string PlayerSerializer::ToBase64(const Player& player) { return rt::Base64::Encode(Serialize(player)); }

// Text that is not Base64 and bytes that are not a player record both end as nullopt, with `error`
// set by the step that failed.
std::optional<Player> PlayerSerializer::FromBase64(std::string_view text, std::string& error, std::string* repaired) {
    auto bytes = rt::Base64::Decode(text, error);
    if (!bytes) return std::nullopt;
    return Deserialize(*bytes, error, repaired);
}

}  // namespace Combyx
