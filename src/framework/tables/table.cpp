/*
 * Loads table assets from JSON into rows and keeps the registry of table classes. LoadAny() reads
 * the asset's "table" name, creates the registered class and hands the same text to LoadJson(),
 * which does the full checking and fills the rows through AppendRow() and SetColumn(). Load()
 * takes the shorter way when the class is already known. Rows hold raw columns after loading;
 * typed values come later, from each row's Update().
 */
#include "framework/tables/table.h"

#include <map>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "framework/tables/table_of.h"
#include "runtime/core/resources.h"
#include "runtime/serial/json_depth.h"

namespace Kestu::Table {
namespace {
// Designers may write numbers and switches without quotes; rows keep every column as text.
std::optional<std::string> ColumnText(const nlohmann::json& v) {
    // 7 becomes "7", true becomes "true" and null becomes an empty text. Arrays and objects have
    // no text form and give nullopt, which the loader reports.
    switch (v.type()) {
        case nlohmann::json::value_t::string: return v.get<std::string>();
        case nlohmann::json::value_t::null: return std::string();
        case nlohmann::json::value_t::boolean: return std::string(v.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return v.dump();
        default: return std::nullopt;
    }
}

// A function-local static, because tables register themselves during static initialisation, when a
// global map in another source file might not be constructed yet.
std::map<std::string, Table::Factory, std::less<>>& Kinds() {
    static std::map<std::string, Table::Factory, std::less<>> kinds;
    return kinds;
}
}  // namespace

// Registering a name a second time replaces the earlier factory.
void Table::RegisterKind(std::string_view name, Factory factory) { Kinds()[std::string(name)] = factory; }

std::shared_ptr<Table> Table::LoadAny(std::string_view resourcePath) {
    const std::string where(resourcePath);
    const std::optional<std::string> text = rt::Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("Table asset not found: " + where);
        return nullptr;
    }
    // Nesting is checked before the parse, so text that is too deep is refused before a document
    // is built from it.
    if (std::string deep = rt::JsonDepth::Check(*text); !deep.empty()) {
        Log::Error(where + ": not a table asset (" + deep + ")");
        return nullptr;
    }
    // The false turns exceptions off; broken text gives a discarded value, which fails the
    // is_object() test below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const auto type = doc.is_object() ? doc.find("table") : doc.end();
    // The order matters: `type` may be dereferenced only after the document is known to be an
    // object and the key to exist.
    if (!doc.is_object() || type == doc.end() || !type->is_string()) {
        Log::Error(where + ": not a table asset (no text \"table\")");
        return nullptr;
    }
    const auto kind = Kinds().find(type->get_ref<const std::string&>());
    if (kind == Kinds().end()) {
        Log::Error(where + ": no table class is called \"" + type->get<std::string>() + "\"");
        return nullptr;
    }
    std::shared_ptr<Table> table = kind->second();
    // LoadJson() compares "table" with TypeName(), so a class must be registered under exactly the
    // name its TypeName() returns or its assets will never load.
    if (!table->LoadJson(*text, resourcePath)) return nullptr;
    return table;
}

void Table::Initialize() { Log::Trace("Initialize table - " + std::string(TypeName())); }

void Table::Uninitialize() { Log::Trace("Initialize table - " + std::string(TypeName())); }

void TableLog::DuplicateKey(std::string_view id) {
    Log::Error("An element with the same key already exists in the dictionary.\nKey: " + std::string(id));
}

void Table::ParseError(std::string_view message) { Log::Error(message); }

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Table::Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only the letters A to Z. The size test must come first, since std::equal reads as many
// characters of b as a has.
bool Table::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool Table::LoadFromResource(std::string_view resourcePath) {
    const std::optional<std::string> text = rt::Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("Table asset not found: " + std::string(resourcePath));
        return false;
    }
    return LoadJson(*text, resourcePath);
}

// Faults in the document as a whole return false; faults in a row or cell are only logged. Three
// rows of which the second lacks an id leave two rows and still return true. Repeated ids are not
// checked here.
bool Table::LoadJson(std::string_view text, std::string_view source) {
    const std::string where(source);
    if (std::string deep = rt::JsonDepth::Check(text); !deep.empty()) {
        Log::Error(where + ": not a JSON table object (" + deep + ")");
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(where + ": not a JSON table object");
        return false;
    }
    const auto type = doc.find("table");
    if (type == doc.end() || !type->is_string() || type->get<std::string>() != TypeName()) {
        Log::Error(where + ": \"table\" must be \"" + std::string(TypeName()) + "\"");
        return false;
    }
    const auto rows = doc.find("rows");
    if (rows == doc.end() || !rows->is_array()) {
        Log::Error(where + ": \"rows\" must be an array");
        return false;
    }
    // Comes after the document checks, so a refused asset leaves the rows already held untouched.
    ClearRows();
    for (size_t i = 0; i < rows->size(); ++i) {
        const nlohmann::json& row = (*rows)[i];
        // Log lines count rows from 1, so index 0 is reported as row 1.
        const std::string at = where + ": row " + std::to_string(i + 1);
        if (!row.is_object()) {
            Log::Error(at + " is not an object; skipped");
            continue;
        }
        const auto id = row.find("id");
        // The id must be a non-empty JSON string; unlike other columns, an unquoted 5 is refused.
        if (id == row.end() || !id->is_string() || id->get<std::string>().empty()) {
            Log::Error(at + " has no text \"id\"; skipped");
            continue;
        }
        // Appended only once the id has passed, so a skipped row leaves no empty element behind.
        Element& element = AppendRow();
        for (const auto& [column, value] : row.items()) {
            std::optional<std::string> cell = ColumnText(value);
            if (!cell) {
                Log::Error(at + " (" + id->get<std::string>() + "): column \"" + column + "\" is not a text");
                // Only this cell is dropped; the field keeps its default and the rest of the row
                // still loads.
                continue;
            }
            if (!element.SetColumn(column, std::move(*cell)))
                Log::Warning(at + " (" + id->get<std::string>() + "): unknown column \"" + column + "\"");
        }
    }
    return true;
}

}  // namespace Kestu::Table
