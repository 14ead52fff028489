/*
 * Turns a language value into its name and a locale string into a language value, both by
 * searching one table, ENTRIES. SystemLanguageFromLocale cuts the string down to its lower-case
 * language part, settles Norwegian and Chinese by hand, then tries the table's codes and last its
 * full names. Input that fits nowhere comes back as Unknown.
 */
#include "framework/core/system_language.h"

#include <array>
#include <string>
#include <utility>

namespace Kestu::Sys {
namespace {
struct Entry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // ISO 639-1
};
// An entry with an empty code is passed over by the code search, but its full name still finds it,
// as "ChineseTraditional" does. SystemLanguageFromLocale handles "zh" itself, so the plain Chinese
// value comes back only for the word "chinese".
constexpr std::array ENTRIES = {
    Entry{SystemLanguage::Afrikaans, "Afrikaans", "af"}, Entry{SystemLanguage::Arabic, "Arabic", "ar"},
    Entry{SystemLanguage::Basque, "Basque", "eu"}, Entry{SystemLanguage::Belarusian, "Belarusian", "be"},
    Entry{SystemLanguage::Bulgarian, "Bulgarian", "bg"}, Entry{SystemLanguage::Catalan, "Catalan", "ca"},
    Entry{SystemLanguage::Chinese, "Chinese", "zh"}, Entry{SystemLanguage::Czech, "Czech", "cs"},
    Entry{SystemLanguage::Danish, "Danish", "da"}, Entry{SystemLanguage::Dutch, "Dutch", "nl"},
    Entry{SystemLanguage::English, "English", "en"}, Entry{SystemLanguage::Estonian, "Estonian", "et"},
    Entry{SystemLanguage::Faroese, "Faroese", "fo"}, Entry{SystemLanguage::Finnish, "Finnish", "fi"},
    Entry{SystemLanguage::French, "French", "fr"}, Entry{SystemLanguage::German, "German", "de"},
    Entry{SystemLanguage::Greek, "Greek", "el"}, Entry{SystemLanguage::Hebrew, "Hebrew", "he"},
    Entry{SystemLanguage::Hungarian, "Hungarian", "hu"}, Entry{SystemLanguage::Icelandic, "Icelandic", "is"},
    Entry{SystemLanguage::Indonesian, "Indonesian", "id"}, Entry{SystemLanguage::Italian, "Italian", "it"},
    Entry{SystemLanguage::Japanese, "Japanese", "ja"}, Entry{SystemLanguage::Korean, "Korean", "ko"},
    Entry{SystemLanguage::Latvian, "Latvian", "lv"}, Entry{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    Entry{SystemLanguage::Norwegian, "Norwegian", "no"}, Entry{SystemLanguage::Polish, "Polish", "pl"},
    Entry{SystemLanguage::Portuguese, "Portuguese", "pt"}, Entry{SystemLanguage::Romanian, "Romanian", "ro"},
    Entry{SystemLanguage::Russian, "Russian", "ru"}, Entry{SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    Entry{SystemLanguage::Slovak, "Slovak", "sk"}, Entry{SystemLanguage::Slovenian, "Slovenian", "sl"},
    Entry{SystemLanguage::Spanish, "Spanish", "es"}, Entry{SystemLanguage::Swedish, "Swedish", "sv"},
    Entry{SystemLanguage::Thai, "Thai", "th"}, Entry{SystemLanguage::Turkish, "Turkish", "tr"},
    Entry{SystemLanguage::Ukrainian, "Ukrainian", "uk"}, Entry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    Entry{SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    Entry{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    Entry{SystemLanguage::Hindi, "Hindi", "hi"}, Entry{SystemLanguage::Unknown, "Unknown", ""},
};

// Plain ASCII arithmetic, so the C locale has no say in how a code is read.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const Entry& e : ENTRIES)
        if (e.language == language) return e.name;
    // Reached only by a value outside the table, such as a stray integer cast to the enum.
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // Ends the language part: "pt-BR" gives "pt".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += Lower(c);
    }
    // The table lists Norwegian as "no" only, so its two written forms are mapped here.
    if (code == "nb" || code == "nn") return SystemLanguage::Norwegian;
    if (code == "zh") {
        std::string rest;
        // Script and region lie beyond the cut, so the whole locale is searched: "zh_TW.UTF-8"
        // becomes "zh_tw.utf-8" and holds "_tw". A bare "zh" has none of the marks and counts as
        // simplified.
        for (char c : locale) rest += Lower(c);
        if (rest.find("hant") != std::string::npos || rest.find("_tw") != std::string::npos ||
            rest.find("-tw") != std::string::npos || rest.find("_hk") != std::string::npos ||
            rest.find("-hk") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Ends the search early for an empty locale and for one-letter ones such as "C".
    if (code.size() < 2) return SystemLanguage::Unknown;
    for (const Entry& e : ENTRIES)
        if (!e.code.empty() && e.code == code) return e.language;
    // A language named in full ("korean", as --lang may be given).
    for (const Entry& e : ENTRIES) {
        // The table's names are capitalized while code is already lower case, so each name is
        // lowered before comparing.
        std::string name;
        for (char c : e.name) name += Lower(c);
        if (name == code) return e.language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace Kestu::Sys
