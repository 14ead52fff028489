#pragma once
#include <cstdint>
#include <string_view>

namespace Kestu::Sys {

// The device languages the platform reports. Names are the platform's ("Korean", "Japanese").
enum class SystemLanguage : int32_t {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Hindi, Unknown
};

std::string_view SystemLanguageName(SystemLanguage language);
// From a locale's language part ("ko", "ko_KR.UTF-8", "pt-BR", "zh-Hant"); Unknown when none fits.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace Kestu::Sys
