#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/system_language.h"
#include "framework/tables/table_of.h"
#include "framework/tables/text_data.h"
#include "runtime/text/format_arg.h"

namespace Kestu::Table {

// The display texts. Prepared once; the language is the device's when it is one of the eight,
// English otherwise. Look-ups never fail: a missing id answers the default or the id itself.
class TextTable : public TableOf<TextData> {
public:
    static constexpr std::string_view ClassName() { return "TextTable"; }
    std::string_view TypeName() const override { return ClassName(); }
    std::unique_ptr<Table> Clone() const override { return std::unique_ptr<Table>(new TextTable(*this)); }

    TextTable() = default;
    ~TextTable() override;

    static TextTable* Instance() { return s_instance; }
    static void SetInstance(TextTable* table) { s_instance = table; }

    Sys::SystemLanguage m_editorLanguage = Sys::SystemLanguage::English;
    Sys::SystemLanguage m_curLanguage = Sys::SystemLanguage::English;
    std::vector<Sys::SystemLanguage> m_supported;

    void Initialize() override;
    bool IsSupported(Sys::SystemLanguage language) const;
    const std::vector<Sys::SystemLanguage>& GetSupportList() const { return m_supported; }

    static std::string Localize(std::string_view textId, std::string_view defaultValue = {});
    static std::string FormattedLocalize(std::string_view textId, std::span<const rt::FormatArg> args);
    static std::string FormattedLocalize(std::string_view textId, std::initializer_list<rt::FormatArg> args) {
        return FormattedLocalize(textId, std::span<const rt::FormatArg>(args.begin(), args.size()));
    }

    std::string LocalizeImpl(std::string_view textId, std::string_view defaultValue) const;
    // A text whose format is broken (a stray brace, an item past the arguments) is logged and
    // answered unformatted: a screen shows the raw text rather than nothing.
    std::string FormattedLocalizeImpl(std::string_view textId, std::span<const rt::FormatArg> args) const;

private:
    TextTable(const TextTable&) = default;
    static inline TextTable* s_instance = nullptr;
};

}  // namespace Kestu::Table
