/*
 * Turns level text into two lists of strings, those lists into cells and pieces, and the lists
 * back into JSON. Parse fills only the lists, so Initialize has to run before Grids and Pieces can
 * be used, and again after a list changes. Initialize reads cells before pivots, because a pivot
 * is set on a piece that the cells have already created. Text that is no JSON object gives no
 * level at all, while a bad entry is logged and costs just itself.
 */
#include "game/board/level_data.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "game/board/level_text.h"
#include "runtime/serial/json_depth.h"

namespace Combyx {
namespace {

using Kestu::Log;

// Long enough to recognise an entry, short enough that a hostile one cannot flood the log.
constexpr size_t SHOWN_ENTRY = 80;
// Positions beyond this are no board's: refused before anything turns them into world positions
// (floats) or translates them (ints), where huge values would overflow.
constexpr int32_t MAX_COORDINATE = 1 << 16;
// Both ends are inclusive: 65536 passes and 65537 does not. Cells and pivots share this test.
bool InGridRange(int32_t col, int32_t row) {
    return col >= -MAX_COORDINATE && col <= MAX_COORDINATE && row >= -MAX_COORDINATE && row <= MAX_COORDINATE;
}

// Level files nest two deep; anything much deeper is not a level.
constexpr size_t LEVEL_DEPTH_LIMIT = 8;

// An entry of 80 bytes is shown whole; one of 81 is cut to 80 and followed by "... (81
// characters)".
void InvalidFormat(std::string_view entry) {
    std::string line = "Invalid format - ";
    if (entry.size() <= SHOWN_ENTRY) {
        line += entry;
    } else {
        line += entry.substr(0, SHOWN_ENTRY);
        line += "... (" + std::to_string(entry.size()) + " characters)";
    }
    Log::Warning(line);
}

// A list entry that is not text, by its type and size (never dumped: it may be huge or deep).
std::string Describe(const nlohmann::json& e) {
    std::string what = e.type_name();
    if (e.is_array() || e.is_object()) what += " of " + std::to_string(e.size()) + (e.is_array() ? " items" : " members");
    return what;
}

// For entries that parse as a cell but cannot be placed. These are logged as errors, while
// unreadable entries are warnings through InvalidFormat.
void Reject(const LevelData& level, std::string_view entry, std::string_view why) {
    std::string line = "Level ";
    line += level.Name.empty() ? std::string_view("(unnamed)") : std::string_view(level.Name);
    line += ": cell \"";
    line += entry;
    line += "\" ";
    line += why;
    line += "; skipped.";
    Log::Error(line);
}

// A missing member, a null and a value that is not a list all answer none, whereas an empty list
// stays an empty list. Items that are not text are left out, so the result can be shorter than the
// stored list.
std::optional<std::vector<std::string>> ReadStrings(const nlohmann::json& doc, const char* member,
                                                    std::string_view name) {
    const auto it = doc.find(member);
    if (it == doc.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) {
        Log::Warning("Level " + std::string(name) + ": \"" + member + "\" is not a list; ignored.");
        return std::nullopt;
    }
    std::vector<std::string> out;
    out.reserve(it->size());
    for (const auto& e : *it) {
        if (e.is_string())
            out.push_back(e.get<std::string>());
        else
            InvalidFormat(Describe(e));
    }
    return out;
}

}  // namespace

void LevelData::Initialize() { Initialize(Limits{}); }

void LevelData::Initialize(const Limits& limits) {
    // Cleared before the test for cellData, so a level without cells ends up empty instead of
    // keeping its earlier contents.
    Grids.clear();
    Pieces.clear();
    if (!cellData) return;

    std::set<std::pair<int32_t, int32_t>> used;
    for (const std::string& entry : *cellData) {
        const auto cell = Cell::Parse(entry);
        if (!cell) {
            InvalidFormat(entry);
            continue;
        }
        if (!InGridRange(cell->col, cell->row)) {
            Reject(*this, entry, "lies outside the grid's range");
            continue;
        }
        // Normal and extra cells draw on the same range of piece ids; stones have their own range,
        // tested below.
        const bool pieceCell = cell->IsNormal() || cell->IsExtra();
        // With 12 colours, ids 0 to 11 pass and 12 is dropped. Without a limit no id is refused,
        // not even a negative one.
        if (pieceCell && limits.pieceColours && (cell->id < 0 || cell->id >= *limits.pieceColours)) {
            Reject(*this, entry, "has a piece id without a colour");
            continue;
        }
        if (cell->IsStone() && limits.stoneTemplates &&
            (cell->id < 0 || cell->id >= *limits.stoneTemplates)) {
            Reject(*this, entry, "has a stone id without a template");
            continue;
        }
        // Tests and claims the position in one step. It has to come after the other checks, or a
        // refused entry would block a later good one on the same cell. Among good entries the
        // first wins.
        if (!used.emplace(cell->col, cell->row).second) {
            Reject(*this, entry, "lies on a cell already used");
            continue;
        }
        Grids.push_back(*cell);
        // Stones stay in Grids alone and belong to no piece.
        if (pieceCell) Pieces.Add(PieceElement(cell->id, cell->IsExtra())).Cells().push_back(*cell);
    }

    if (!pivotData) return;
    for (const std::string& entry : *pivotData) {
        auto fields = LevelText::Split(entry);
        // An entry with two fields is logged but still used, with row 0: "4,7" is read as id 4,
        // column 7, row 0. With fewer than two there is no position to save.
        if (fields.size() != 3) {
            InvalidFormat(entry);
            if (fields.size() < 2) continue;
            fields.resize(2);
            fields.push_back("0");
        }
        const auto id = LevelText::ToInt(fields[0]);
        const auto col = LevelText::ToInt(fields[1]);
        const auto row = LevelText::ToInt(fields[2]);
        if (!id || !col || !row || !InGridRange(*col, *row)) {
            InvalidFormat(entry);
            continue;
        }
        // A pivot whose id has no piece is passed over silently, as happens when all cells of that
        // piece were refused above.
        if (PieceElement* piece = Pieces.Find(*id))
            piece->SetPivot({static_cast<float>(*col), static_cast<float>(*row)});
    }
}

std::optional<LevelData> LevelData::Parse(std::string_view text, std::string_view name) {
    if (text.empty()) return std::nullopt;
    // Runs before the parser, so that deeply nested text is refused before a document is built
    // from it.
    if (std::string deep = rt::JsonDepth::Check(text, LEVEL_DEPTH_LIMIT); !deep.empty()) {
        Log::Error("Level " + std::string(name) + ": not a level file (" + deep + ").");
        return std::nullopt;
    }
    // The final false turns exceptions off; a syntax error then comes back as a discarded value,
    // which the next test catches.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Level " + std::string(name) + ": not a level file (no JSON object).");
        return std::nullopt;
    }
    LevelData level;
    level.Name = std::string(name);
    level.cellData = ReadStrings(doc, "cellData", name);
    level.pivotData = ReadStrings(doc, "pivotData", name);
    return level;
}

// Writes the stored lists alone: changes made to Grids or Pieces, and the Name, are not saved. An
// absent list is written as [], so it reads back as empty instead of absent.
std::string LevelData::ToJson() const {
    const auto list = [](std::string& out, const char* member,
                         const std::optional<std::vector<std::string>>& items) {
        out += "  \"";
        out += member;
        out += "\": [";
        if (items) {
            for (size_t i = 0; i < items->size(); ++i) {
                out += i == 0 ? "\n    " : ",\n    ";
                // Dumping through the library adds the quotes and escapes what JSON requires.
                out += nlohmann::json((*items)[i]).dump();
            }
            if (!items->empty()) out += "\n  ";
        }
        out += "]";
    };
    std::string out = "{\n";
    list(out, "cellData", cellData);
    out += ",\n";
    list(out, "pivotData", pivotData);
    out += "\n}\n";
    return out;
}

std::string LevelData::GetResourcePathName(int32_t level) {
    // Widened to 64 bits before the sign is turned, since the lowest int32_t has no positive
    // counterpart.
    std::string digits = std::to_string(level < 0 ? -static_cast<int64_t>(level) : level);
    // The sign stays outside the padding: 7 gives level_0007, -7 gives level_-0007, and 12345
    // keeps all its digits.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return std::string("Levels/level_") + (level < 0 ? "-" : "") + digits;
}

}  // namespace Combyx
