/*
 * Answers text ids with the string for the current language. Initialize builds the id map,
 * publishes this table as the shared instance and settles the language; the static look-ups then
 * forward to that instance. Before that they log an error and return a fallback.
 */
#include "framework/tables/text_table.h"

#include "framework/platform/device.h"
#include "framework/core/log.h"
#include "runtime/text/composite_format.h"

namespace Kestu::Table {
namespace {
// The comma expression runs RegisterKind during static initialization and gives the constant its
// true.
const bool s_kindRegistered =
    (Table::RegisterKind(TextTable::ClassName(), []() -> std::unique_ptr<Table> { return std::make_unique<TextTable>(); }), true);
}  // namespace

TextTable::~TextTable() {
    // Another table may have been published since, such as a prepared clone; destroying this one
    // must not clear that pointer.
    if (s_instance == this) s_instance = nullptr;
}

void TextTable::Initialize() {
    TableOf<TextData>::Initialize();
    s_instance = this;
    using L = Sys::SystemLanguage;
    m_supported = {L::English, L::Korean, L::Spanish, L::German, L::French, L::Italian, L::Russian, L::Portuguese};
    m_curLanguage = Sys::Device::Language();
    // Taken before the fallback below, so the warning names the device's language and not English.
    const std::string name(Sys::SystemLanguageName(m_curLanguage));
    if (IsSupported(m_curLanguage)) {
        Log::Info(name + " is set up.");
    } else {
        Log::Warning(name + " is not supported. Set to English, which is the default language");
        m_curLanguage = L::English;
    }
}

bool TextTable::IsSupported(Sys::SystemLanguage language) const {
    for (Sys::SystemLanguage l : m_supported)
        if (l == language) return true;
    return false;
}

std::string TextTable::Localize(std::string_view textId, std::string_view defaultValue) {
    if (!s_instance) {
        Log::Error("TextTable is not initialized; showing \"" + std::string(textId) + "\" as it is");
        return std::string(defaultValue.empty() ? textId : defaultValue);
    }
    return s_instance->LocalizeImpl(textId, defaultValue);
}

std::string TextTable::FormattedLocalize(std::string_view textId, std::span<const rt::FormatArg> args) {
    if (!s_instance) {
        Log::Error("TextTable is not initialized; showing \"" + std::string(textId) + "\" as it is");
        return std::string(textId);
    }
    return s_instance->FormattedLocalizeImpl(textId, args);
}

std::string TextTable::LocalizeImpl(std::string_view textId, std::string_view defaultValue) const {
    // A row that exists wins even when its cell is empty; the default serves only ids without a
    // row.
    if (const TextData* row = Find<TextData>(textId)) return row->Item(m_curLanguage);
    return std::string(defaultValue.empty() ? textId : defaultValue);
}

std::string TextTable::FormattedLocalizeImpl(std::string_view textId, std::span<const rt::FormatArg> args) const {
    const TextData* row = Find<TextData>(textId);
    if (!row) return std::string(textId);
    const std::string& text = row->Item(m_curLanguage);
    rt::FormatResult result = rt::Format(text, args);
    if (result) return std::move(*result.text);
    Log::Error("Text \"" + std::string(textId) + "\" (" + std::string(Sys::SystemLanguageName(m_curLanguage)) +
               ") could not be formatted: " + result.error);
    // Returns a copy, so the stored row keeps its placeholders for the next call.
    return text;
}

}  // namespace Kestu::Table
