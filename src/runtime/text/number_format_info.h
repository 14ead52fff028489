#pragma once
#include <string>
#include <vector>

namespace rt {

// The number symbols and patterns of one culture, in the shape the .NET number formats need.
// Affixes already hold the localized symbols (the percent suffix is "%" or " %", not a pattern).
struct NumberFormatInfo {
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Sizes from the decimal point outwards; the last one repeats, 0 ends grouping.
    std::vector<int> groupSizes = {3};
    int numberDecimalDigits = 2;

    // "N" of a negative value: prefix, digits, suffix.
    std::string numberNegativePrefix = "-";
    std::string numberNegativeSuffix;

    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\u2030";
    int percentDecimalDigits = 2;
    std::string percentPositivePrefix;
    std::string percentPositiveSuffix = " %";
    std::string percentNegativePrefix = "-";
    std::string percentNegativeSuffix = " %";

    int currencyDecimalDigits = 2;
    std::string currencyDecimalSeparator = ".";
    std::string currencyGroupSeparator = ",";
    std::string currencyPositivePrefix = "\u00a4";
    std::string currencyPositiveSuffix;
    std::string currencyNegativePrefix = "(\u00a4";
    std::string currencyNegativeSuffix = ")";

    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
};

}  // namespace rt
