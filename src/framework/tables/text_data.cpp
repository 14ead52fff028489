/*
 * Ties each display language to one string of a text row, for reading by language and for filling
 * by column name.
 */
#include "framework/tables/text_data.h"

namespace Kestu::Table {

const std::string& TextData::Item(Sys::SystemLanguage language) const {
    using L = Sys::SystemLanguage;
    switch (language) {
        case L::French: return French;
        case L::German: return German;
        case L::Italian: return Italian;
        case L::Korean: return Korean;
        case L::Portuguese: return Portuguese;
        case L::Russian: return Russian;
        case L::Spanish: return Spanish;
        // English itself lands here too, along with languages that have no column.
        default: return English;
    }
}

// Names match exactly, case included: "Korean" fills a cell, "korean" does not.
bool TextData::SetColumn(std::string_view column, std::string value) {
    std::string* cell = column == "Korean"       ? &Korean
                        : column == "English"    ? &English
                        : column == "Spanish"    ? &Spanish
                        : column == "German"     ? &German
                        : column == "French"     ? &French
                        : column == "Italian"    ? &Italian
                        : column == "Russian"    ? &Russian
                        : column == "Portuguese" ? &Portuguese
                                                 : nullptr;
    // The value has not been moved from yet, so Element receives it whole.
    if (!cell) return Element::SetColumn(column, std::move(value));
    *cell = std::move(value);
    return true;
}

}  // namespace Kestu::Table
