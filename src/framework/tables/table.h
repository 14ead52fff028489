#pragma once
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/tables/element.h"

namespace Kestu::Table {

// An enumeration that table columns can name declares its members next to it, found by lookup
// on the enumeration's namespace:
//   constexpr auto EnumMembers(RewardType) { return std::array{std::pair{"GamePoint", RewardType::GamePoint}, ...}; }
template <class E>
concept EnumWithMembers = std::is_enum_v<E> && requires(E e) {
    { EnumMembers(e).size() } -> std::convertible_to<size_t>;
};

// The base of every table: an ordered list of rows of one row type, prepared once and then only
// read. The generic part is TableOf<T>.
class Table {
public:
    virtual ~Table() = default;
    Table& operator=(const Table&) = delete;

    // The class name for log lines and for the "table" field of an asset ("TextTable").
    virtual std::string_view TypeName() const = 0;
    // The manager's private working copy; the configured asset stays as loaded.
    virtual std::unique_ptr<Table> Clone() const = 0;

    virtual void Initialize();
    // Writes the same line as Initialize(); nothing calls it while the game runs.
    virtual void Uninitialize();
    virtual int32_t Count() const = 0;
    virtual std::unique_ptr<Element> CreateElement() const = 0;
    virtual Element* IndexOf(int32_t index) const = 0;
    template <class T>
    T* IndexOf(int32_t index) const {
        return dynamic_cast<T*>(IndexOf(index));
    }
    // Authoring operations; they leave the id map alone, so they are for tables not in play.
    virtual Element* AddElement() = 0;
    virtual void Delete(const Element* element) = 0;
    virtual Element* Find(std::string_view id) const = 0;

    // Member name ignoring case, or a whole number taken as the value. An empty text or a name that
    // is no member logs the parser's message and answers defaultValue.
    template <class T>
    static T EnumParse(std::string_view text, T defaultValue) {
        static_assert(std::is_enum_v<T>, "TEnum must be an enum.");
        static_assert(EnumWithMembers<T>, "the enumeration needs EnumMembers(T) to be parsed from a table");
        const std::string_view trimmed = Trim(text);
        if (trimmed.empty()) {
            ParseError("Must specify valid information for parsing in the string.");
            return defaultValue;
        }
        for (const auto& [name, value] : EnumMembers(T{}))
            if (EqualsIgnoreCase(name, trimmed)) return value;
        using U = std::underlying_type_t<T>;
        U number{};
        const char* first = trimmed.data();
        const char* last = first + trimmed.size();
        if (*first == '+') ++first;
        if (auto [end, ec] = std::from_chars(first, last, number); ec == std::errc() && end == last && first != last)
            return static_cast<T>(number);
        ParseError("Requested value '" + std::string(text) + "' was not found.");
        return defaultValue;
    }

    // Reads one authored table asset (see docs/tables.md) into this table's rows, replacing what it
    // held. `source` names the asset in log lines. False, logged, when the text is not a table of
    // this type; rows with faults are logged and skipped, the rest kept.
    bool LoadJson(std::string_view text, std::string_view source);
    // A table asset by resource path ("Tables/TextTable"); null, logged, when it is missing or bad.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        auto table = std::make_shared<T>();
        if (!table->LoadFromResource(resourcePath)) return nullptr;
        return table;
    }

    // Table classes by the name their assets give in "table", so a configured path (the table
    // manager's list in the start-up scene) loads without the reader knowing the class.
    using Factory = std::unique_ptr<Table> (*)();
    static void RegisterKind(std::string_view name, Factory factory);
    // The asset at a resource path as the class its "table" names; null, logged, when the file is
    // missing or bad or names no registered class.
    static std::shared_ptr<Table> LoadAny(std::string_view resourcePath);

protected:
    Table() = default;
    Table(const Table&) = default;

    // Appends an empty row for the loader.
    virtual Element& AppendRow() = 0;
    virtual void ClearRows() = 0;

private:
    bool LoadFromResource(std::string_view resourcePath);
    static void ParseError(std::string_view message);
    static std::string_view Trim(std::string_view s);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace Kestu::Table
