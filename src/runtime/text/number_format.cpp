/*
 * Turns integers, floats and doubles into .NET-style text by reducing each to decimal digits plus
 * a scale and then laying those digits out as the format asks. The public overloads funnel into
 * AppendInteger or AppendFloating, which classify the format with ParseForm and load a
 * NumberBuffer. From there NumberToString handles standard letters and CustomFormat handles
 * patterns, both rounding the buffer before they write. Output is appended to the caller's string,
 * and a rejected format returns false with that string unchanged. Nothing is shared between calls;
 * separators, signs and symbols come from the NumberFormatInfo passed in.
 */
#include "runtime/text/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

// Room for a double's integer part (309 digits) plus the longest fraction a tie check writes out.
constexpr int DIGIT_CAPACITY = 1400;
constexpr int DOUBLE_CUSTOM_DIGITS = 15;
constexpr int FLOAT_CUSTOM_DIGITS = 7;
// The shortest "G" text switches to scientific notation past this many integer digits.
constexpr int DOUBLE_GENERAL_DIGITS = 15;
constexpr int FLOAT_GENERAL_DIGITS = 7;

// A number as .NET's formatter sees it: value = 0.d1d2d3... x 10^scale.
struct NumberBuffer {
    // Left uninitialized on purpose of cost: FromUnsigned, ParseChars and RoundNumber end in
    // Terminate, which writes the NUL that later readers stop on.
    char digits[DIGIT_CAPACITY + 1];  // significant digits, no trailing zeros, NUL-terminated
    int count = 0;
    // Where the decimal point sits relative to the first digit: 1234.5 is "12345" with scale 4,
    // and 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
};

enum class FormKind { Standard, Custom, Invalid };

// A letter followed by nothing but digits is a standard format; everything else is a custom
// pattern. "D5" gives letter D and precision 5, while "0.00" and "F2x" are custom. Precision stays
// -1 when none is written, which is different from an explicit 0. On Custom, letter may hold a
// leftover value, so callers test the returned kind first.
FormKind ParseForm(std::string_view f, char& letter, int& precision) {
    letter = 'G';
    precision = -1;
    if (f.empty()) return FormKind::Standard;
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return FormKind::Custom;
    letter = c;
    if (f.size() == 1) return FormKind::Standard;
    int n = 0;
    bool tooBig = false;
    size_t i = 1;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
        // n stops growing once it passes the limit, but the scan goes on, because a later
        // non-digit still makes the whole text a custom pattern and not an invalid one.
        if (!tooBig) n = n * 10 + (f[i] - '0');
        if (n > NumberFormat::MAX_PRECISION) tooBig = true;
    }
    if (i != f.size()) return FormKind::Custom;
    if (tooBig) return FormKind::Invalid;
    precision = n;
    return FormKind::Standard;
}

// ASCII only, so the result does not depend on the C locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void Terminate(NumberBuffer& nb, int count) {
    while (count > 0 && nb.digits[count - 1] == '0') --count;
    nb.count = count;
    nb.digits[count] = 0;
    if (count == 0) {
        nb.scale = 0;
        nb.negative = false;
    }
}

// The scale is taken before trailing zeros are dropped, so 1200 becomes "12" with scale 4. Zero
// skips the loop and ends up with no digits.
void FromUnsigned(NumberBuffer& nb, uint64_t v, bool negative) {
    char tmp[24];
    int n = 0;
    while (v != 0) {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    for (int i = 0; i < n; ++i) nb.digits[i] = tmp[n - 1 - i];
    nb.scale = n;
    nb.negative = negative;
    Terminate(nb, n);
}

// Half away from zero on the digits: the only rounding once the digits are exact.
void RoundNumber(NumberBuffer& nb, int pos) {
    // pos counts digits kept from the first significant one, not decimals. At 0 the first digit
    // alone decides, so 0.7 to no decimals becomes 1; a negative pos leaves zero. When the digits
    // end before pos nothing is rounded.
    char* dig = nb.digits;
    int i = 0;
    while (i < pos && dig[i] != 0) ++i;
    if (i == pos && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            // The carry ran through all the kept digits, so the number gains an integer place:
            // 999.6 is "9996" with scale 3, and keeping 3 digits gives "1" with scale 4, which is
            // 1000.
            ++nb.scale;
            dig[0] = '1';
            i = 1;
        }
    }
    Terminate(nb, i);
}

// Reads to_chars output (fixed or scientific, no sign).
void ParseChars(NumberBuffer& nb, const char* p, const char* last) {
    int count = 0;
    int intDigits = 0;
    int zerosAfterPoint = 0;
    int exponent = 0;
    bool seenPoint = false;
    bool leading = true;
    for (; p < last; ++p) {
        const char c = *p;
        if (c == '.') {
            seenPoint = true;
        } else if (c == 'e' || c == 'E') {
            ++p;
            // from_chars does not accept a leading plus, so it has to be stepped over; a minus is
            // read as part of the exponent.
            if (p < last && *p == '+') ++p;
            std::from_chars(p, last, exponent);
            break;
        } else if (leading && c == '0') {
            // Leading zeros are not stored. Those after the point still push the first significant
            // digit to the right, so they are counted for the scale.
            if (seenPoint) ++zerosAfterPoint;
        } else {
            leading = false;
            // Digits past the capacity are dropped, but integer digits are still counted below so
            // the scale stays right.
            if (count < DIGIT_CAPACITY) nb.digits[count++] = c;
            if (!seenPoint) ++intDigits;
        }
    }
    // "1.25e+02" has one integer digit and exponent 2, so its scale is 3; "0.05" has one zero
    // after the point, so its scale is -1.
    nb.scale = (intDigits > 0 ? intDigits : -zerosAfterPoint) + exponent;
    Terminate(nb, count);
}

// How many decimals the exact value of a has (0 for integers): m * 2^-k has k decimals when m is odd.
int ExactFractionDigits(double a) {
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    // Subnormals have a zero exponent field, this fixed exponent and no implicit leading bit;
    // normal values get both replaced below.
    int e = -1074;
    if (field != 0) {
        m |= uint64_t{1} << 52;
        e = field - 1075;
    }
    if (m == 0) return 0;
    // Dropping the trailing zero bits makes m odd, as the rule above needs. For 0.375 this leaves
    // m = 3 and e = -3, so the value has exactly 3 decimals.
    e += std::countr_zero(m);
    return e < 0 ? -e : 0;
}

// The arguments choose the to_chars overload. Without a precision it writes the shortest text that
// reads back as the same value of that type, so float and double must not be mixed up here; with
// one it rounds the exact value.
template <typename... Args>
void ToChars(NumberBuffer& nb, Args... args) {
    char buf[DIGIT_CAPACITY + 16];
    const auto r = std::to_chars(buf, buf + sizeof buf, args...);
    ParseChars(nb, buf, r.ptr);
}

// a >= 0 and finite, rounded to p decimals. to_chars rounds the exact value but breaks ties to
// even, so a tie (exactly p + 1 decimals, the last a 5) is written out in full and rounded here.
void DoubleFixed(NumberBuffer& nb, double a, int p) {
    const int k = ExactFractionDigits(a);
    if (k <= p + 1) {
        // 2.5 to 0 decimals has k = 1, so "2.5" is written in full and rounds to 3, where to_chars
        // alone would give 2. When k is at most p the digits are already exact and the rounding
        // changes nothing.
        ToChars(nb, a, std::chars_format::fixed, k);
        RoundNumber(nb, nb.scale + p);
    } else {
        ToChars(nb, a, std::chars_format::fixed, p);
    }
}

// a >= 0 and finite, rounded to n significant digits.
void DoubleSignificant(NumberBuffer& nb, double a, int n) {
    const int k = ExactFractionDigits(a);
    if (k == 0) {
        // Integers, zero included, are written out exactly, so one rounding settles ties too: 25
        // to one digit becomes 3 with scale 2.
        ToChars(nb, a, std::chars_format::fixed, 0);
        RoundNumber(nb, n);
        return;
    }
    // One digit stands before the point, so n - 1 decimals give n significant digits. This pass
    // also yields the scale that tells how many decimals those digits reach.
    ToChars(nb, a, std::chars_format::scientific, n - 1);
    // A tie that carried into a new leading digit went up already, which is also away from zero.
    const int decimals = n - nb.scale;
    if (k <= decimals + 1) {
        // 0.125 to 2 digits first comes out as 0.12 with scale 0, so decimals is 2 and k is 3. The
        // exact "125" is then loaded and rounds to 0.13.
        ToChars(nb, a, std::chars_format::fixed, k);
        RoundNumber(nb, n);
    }
}

// remaining is the number of integer digits still to be written. Sizes are added up from the right
// and the last one repeats, so {3, 2} has boundaries at 3, 5, 7 and so on, giving 1,23,45,678. A
// size of zero or less ends grouping: {3, 0} separates only the last three digits.
bool IsGroupBoundary(int remaining, const std::vector<int>& sizes) {
    if (sizes.empty()) return false;
    int total = 0;
    size_t idx = 0;
    while (true) {
        const int g = sizes[idx];
        if (g <= 0) return false;
        total += g;
        if (total == remaining) return true;
        if (total > remaining) return false;
        if (idx + 1 < sizes.size()) ++idx;
    }
}

// Supplies the trailing zeros that the buffer does not store. The cursor stays on the NUL once the
// digits run out, so it can be called again for further places.
char NextDigit(const char*& cur) { return *cur != 0 ? *cur++ : '0'; }

// Writes at least one digit, so zero prints as "0" even when minDigits is 0 or -1.
void AppendUnsignedPadded(std::string& out, uint64_t v, int minDigits) {
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < minDigits; ++i) out += '0';
    while (n > 0) out += tmp[--n];
}

// The minus is written for negative exponents regardless of positiveSign, which only controls the
// plus. An exponent of 5 with 3 digits and positiveSign gives "E+005".
void FormatExponent(std::string& out, const NumberFormatInfo& info, int value, char expChar, int minDigits,
                    bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += info.negativeSign;
        value = -value;
    } else if (positiveSign) {
        out += info.positiveSign;
    }
    AppendUnsignedPadded(out, static_cast<uint64_t>(value), minDigits);
}

// Expects digits already rounded to decimals, since surplus digits are simply not written. Null
// groups or an empty separator turn grouping off.
void FormatFixed(std::string& out, const NumberBuffer& nb, int decimals, const std::vector<int>* groups,
                 std::string_view decimalSep, std::string_view groupSep) {
    int digPos = nb.scale;
    const char* dig = nb.digits;
    if (digPos > 0) {
        const bool grouping = groups != nullptr && !groupSep.empty();
        while (digPos > 0) {
            out += NextDigit(dig);
            --digPos;
            if (grouping && digPos > 0 && IsGroupBoundary(digPos, *groups)) out += groupSep;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += decimalSep;
        // A negative position means zeros stand between the point and the first digit: 0.05 has
        // scale -1 and needs one. They are capped at decimals so that a tiny value cannot write
        // too many.
        if (digPos < 0) {
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += NextDigit(dig);
    }
}

// digits includes the one before the point. 12345 under "E2" arrives as "123" with scale 5 and
// prints 1.23E+004.
void FormatScientific(std::string& out, const NumberBuffer& nb, int digits, char expChar,
                      const NumberFormatInfo& info) {
    const char* dig = nb.digits;
    out += NextDigit(dig);
    if (digits != 1) {
        out += info.decimalSeparator;
        while (--digits > 0) out += NextDigit(dig);
    }
    // The exponent is one below the scale because one digit moves in front of the point. Zero has
    // scale 0 and would otherwise show an exponent of -1.
    FormatExponent(out, info, nb.count == 0 ? 0 : nb.scale - 1, expChar, 3, true);
}

void FormatGeneral(std::string& out, const NumberBuffer& nb, int maxDigits, char expChar,
                   const NumberFormatInfo& info) {
    int digPos = nb.scale;
    bool scientific = false;
    // Plain notation covers scales from -3 up to maxDigits: 0.0001 stays as it is, 0.00001 becomes
    // 1E-05, and 123456 under "G3" becomes 1.23E+05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = nb.digits;
    if (digPos > 0) {
        do {
            out += NextDigit(dig);
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (*dig != 0 || digPos < 0) {
        out += info.decimalSeparator;
        for (; digPos < 0; ++digPos) out += '0';
        while (*dig != 0) out += *dig++;
    }
    if (scientific) FormatExponent(out, info, nb.scale - 1, expChar, 2, true);
}

// Standard formats other than D, X and R. generalDigits is the "G" width when no precision is given.
bool NumberToString(std::string& out, NumberBuffer& nb, char letter, int precision, int generalDigits,
                    const NumberFormatInfo& info) {
    switch (Upper(letter)) {
    case 'C': {
        const int d = precision < 0 ? info.currencyDecimalDigits : precision;
        // scale integer digits plus d decimals are kept. Doubles arrive already rounded to this
        // place by AppendFloating, so here it changes only what has more digits. The sign is read
        // afterwards because rounding may clear it.
        RoundNumber(nb, nb.scale + d);
        out += nb.negative ? info.currencyNegativePrefix : info.currencyPositivePrefix;
        FormatFixed(out, nb, d, &info.groupSizes, info.currencyDecimalSeparator, info.currencyGroupSeparator);
        out += nb.negative ? info.currencyNegativeSuffix : info.currencyPositiveSuffix;
        return true;
    }
    case 'F':
    case 'N': {
        const int d = precision < 0 ? info.numberDecimalDigits : precision;
        RoundNumber(nb, nb.scale + d);
        const bool grouped = Upper(letter) == 'N';
        if (nb.negative) out += grouped ? info.numberNegativePrefix : info.negativeSign;
        FormatFixed(out, nb, d, grouped ? &info.groupSizes : nullptr, info.decimalSeparator, info.groupSeparator);
        if (nb.negative && grouped) out += info.numberNegativeSuffix;
        return true;
    }
    case 'E': {
        const int digits = (precision < 0 ? 6 : precision) + 1;
        RoundNumber(nb, digits);
        if (nb.negative) out += info.negativeSign;
        FormatScientific(out, nb, digits, letter, info);
        return true;
    }
    case 'G': {
        // "G0" means the same as "G": a precision of zero falls back to the default width.
        const int digits = precision > 0 ? precision : generalDigits;
        RoundNumber(nb, digits);
        if (nb.negative) out += info.negativeSign;
        FormatGeneral(out, nb, digits, letter == 'g' ? 'e' : 'E', info);
        return true;
    }
    case 'P': {
        const int d = precision < 0 ? info.percentDecimalDigits : precision;
        // Moving the point two places multiplies by 100 without touching the digits. For zero the
        // RoundNumber below puts the scale back to 0, without which two integer zeros would be
        // printed.
        nb.scale += 2;
        RoundNumber(nb, nb.scale + d);
        out += nb.negative ? info.percentNegativePrefix : info.percentPositivePrefix;
        FormatFixed(out, nb, d, &info.groupSizes, info.decimalSeparator, info.groupSeparator);
        out += nb.negative ? info.percentNegativeSuffix : info.percentPositiveSuffix;
        return true;
    }
    default:
        return false;
    }
}

// Length of the character starting at i, judged by its lead byte, so that an escaped multi-byte
// character is kept whole. A stray continuation byte counts as 1, and a truncated character is cut
// at the end of the text. i must be inside f.
size_t Utf8Length(std::string_view f, size_t i) {
    const auto c = static_cast<unsigned char>(f[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(len, f.size() - i);
}

constexpr std::string_view PER_MILLE = "\u2030";

// The sign takes several bytes, so the pattern loops, which switch on single bytes, test for it in
// their default case at the byte just read.
bool IsPerMille(std::string_view f, size_t i) { return f.substr(i, PER_MILLE.size()) == PER_MILLE; }

// Start of the section for positive (0), negative (1) or zero (2) values; 0 when it is missing or empty.
size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        switch (ch) {
        // Quoted and escaped text is skipped so that a semicolon inside it does not end a section.
        case '\'':
        case '"':
            while (src < f.size() && f[src++] != ch) {
            }
            break;
        case '\\':
            if (src < f.size()) src += Utf8Length(f, src);
            break;
        case ';':
            if (--section != 0) break;
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        default:
            break;
        }
    }
    return 0;
}

// Works in two passes: the first counts the digit places of the chosen section, scales and rounds;
// the second writes the text. Digits must be loaded and the sign set beforehand, as both choose
// the section.
void CustomFormat(std::string& out, NumberBuffer& nb, std::string_view f, const NumberFormatInfo& info) {
    const size_t n = f.size();
    size_t section = FindSection(f, nb.count == 0 ? 2 : nb.negative ? 1 : 0);
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0;
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    // Runs a second time only when rounding turned the value into zero and zero has another
    // section; the digits are then gone, so that pass ends the loop.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        size_t src = section;
        while (src < n) {
            const char ch = f[src++];
            if (ch == ';') break;
            switch (ch) {
            case '#':
                ++digitCount;
                break;
            case '0':
                // firstDigit and lastDigit bracket the '0' places, the ones that print even
                // without a digit. In "#,##0.00" they are 3 and 6, with the point at 4.
                if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case ',':
                // A comma between digit places asks for grouping, while commas right before the
                // point, or at the end of the digits, each divide by 1000. Which one it was is
                // known only after the scan, so position and count are kept: "0,," prints 1234567
                // as 1.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < n && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < n) src += Utf8Length(f, src);
                break;
            case 'E':
            case 'e':
                // An E is an exponent only when zeros follow, with or without a sign; otherwise it
                // is ordinary text.
                if ((src < n && f[src] == '0') ||
                    (src + 1 < n && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                    while (++src < n && f[src] == '0') {
                    }
                    scientific = true;
                }
                break;
            default:
                if (IsPerMille(f, src - 1)) {
                    scaleAdjust += 3;
                    src += PER_MILLE.size() - 1;
                }
                break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (nb.count != 0) {
            nb.scale += scaleAdjust;
            // In plain notation the decimal places of the pattern set the cut: 1234.567 under
            // "0.00" keeps 4 + 3 - 1 = 6 digits. In scientific notation each digit place takes one
            // significant digit.
            RoundNumber(nb, scientific ? digitCount : nb.scale + digitCount - decimalPos);
            if (nb.count == 0) {
                // With "0.00;(0.00);zero", -0.001 starts in the second section, rounds to nothing
                // and must print "zero", so the scan is repeated there.
                const size_t zeroSection = FindSection(f, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        }
        break;
    }

    // Both limits become places relative to the point, 1 being the units and 0 the first decimal.
    // "#,##0.00" gives 1 and -2: zeros are forced from the units through the second decimal.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = decimalPos;
    int adjust = 0;
    if (!scientific) {
        digPos = std::max(nb.scale, decimalPos);
        // Positive when the number has more integer digits than the pattern has places, negative
        // when it has fewer. 12345 under "0" gives 4 and 5 under "000" gives -2. Scientific
        // notation keeps 0, since the exponent absorbs the difference.
        adjust = nb.scale - decimalPos;
    }
    const bool grouping = thousandSeps && !info.groupSeparator.empty();
    auto groupAfter = [&](int pos) {
        // pos is the place of the digit just written, so pos - 1 integer digits remain. It has to
        // be called before digPos is lowered.
        if (grouping && pos > 1 && IsGroupBoundary(pos - 1, info.groupSizes)) out += info.groupSeparator;
    };

    // A negative section of its own supplies its own sign text, so the minus is added only when
    // the first section is in use.
    if (nb.negative && section == 0) out += info.negativeSign;

    bool decimalWritten = false;
    const char* cur = nb.digits;
    size_t src = section;
    while (src < n) {
        const char ch = f[src++];
        if (ch == ';') break;
        // Surplus integer digits go out before the first place, so none are lost. The point
        // triggers this too: 12 under ".00" prints 12.00.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out += NextDigit(cur);
                groupAfter(digPos);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
        case '#':
        case '0': {
            char c = 0;
            if (adjust < 0) {
                ++adjust;
                // The number has no digit this far left, so a zero is written only from the first
                // '0' place on; an earlier '#' prints nothing.
                c = digPos <= firstDigit ? '0' : 0;
            } else {
                // Once the digits run out, zeros continue only through the last '0' place: 1 under
                // "0.0#" prints 1.0.
                c = *cur != 0 ? *cur++ : digPos > lastDigit ? '0' : 0;
            }
            if (c != 0) {
                out += c;
                groupAfter(digPos);
            }
            --digPos;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten) break;
            // The separator appears only if a decimal will follow, forced by a '0' or left in the
            // digits, so 5 under "0.##" prints plain 5.
            if (lastDigit < 0 || (decimalPos < digitCount && *cur != 0)) {
                out += info.decimalSeparator;
                decimalWritten = true;
            }
            break;
        case '%':
            out += info.percentSymbol;
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (src < n && f[src] != ch) out += f[src++];
            if (src < n) ++src;
            break;
        case '\\':
            if (src < n) {
                const size_t len = Utf8Length(f, src);
                out.append(f.substr(src, len));
                src += len;
            }
            break;
        case 'E':
        case 'e': {
            if (!scientific) {
                out += ch;
                if (src < n && (f[src] == '+' || f[src] == '-')) out += f[src++];
                while (src < n && f[src] == '0') out += f[src++];
                break;
            }
            bool positiveSign = false;
            int minDigits = 0;
            if (src < n && f[src] == '0') {
                ++minDigits;
            } else if (src + 1 < n && f[src] == '+' && f[src + 1] == '0') {
                positiveSign = true;
            } else if (!(src + 1 < n && f[src] == '-' && f[src + 1] == '0')) {
                out += ch;
                break;
            }
            while (++src < n && f[src] == '0') ++minDigits;
            minDigits = std::min(minDigits, 10);
            // The digits filled decimalPos integer places, so the rest of the scale becomes the
            // exponent: 1234.5 under "0.00E+0" has scale 4 and prints 1.23E+3.
            FormatExponent(out, info, nb.count == 0 ? 0 : nb.scale - decimalPos, ch, minDigits, positiveSign);
            // Only the first exponent is a real one; a later E in the same section is copied as
            // text.
            scientific = false;
            break;
        }
        default:
            if (IsPerMille(f, src - 1)) {
                out += info.perMilleSymbol;
                src += PER_MILLE.size() - 1;
            } else {
                out += ch;
            }
            break;
        }
    }
}

// Takes the absolute value and the sign apart, so one path serves both signednesses. bits matters
// only for "X" of a negative value.
bool AppendInteger(std::string& out, uint64_t magnitude, bool negative, int bits, std::string_view format,
                   const NumberFormatInfo& info) {
    char letter = 0;
    int precision = -1;
    const FormKind kind = ParseForm(format, letter, precision);
    if (kind == FormKind::Invalid) return false;
    NumberBuffer nb;
    FromUnsigned(nb, magnitude, negative);
    if (kind == FormKind::Custom) {
        CustomFormat(out, nb, format, info);
        return true;
    }
    switch (Upper(letter)) {
    case 'X': {
        uint64_t raw = magnitude;
        // Rebuilds the two's complement and cuts it to the argument's width: -1 prints FFFFFFFF
        // for 32 bits and sixteen Fs for 64.
        if (negative) raw = (~magnitude + 1) & (bits == 32 ? uint64_t{0xFFFFFFFF} : ~uint64_t{0});
        const char* hex = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char tmp[16];
        int count = 0;
        do {
            tmp[count++] = hex[raw & 15];
            raw >>= 4;
        } while (raw != 0);
        for (int i = count; i < precision; ++i) out += '0';
        while (count > 0) out += tmp[--count];
        return true;
    }
    case 'D':
        if (nb.negative) out += info.negativeSign;
        // The sign does not count toward the precision: -5 under "D3" prints -005.
        AppendUnsignedPadded(out, magnitude, precision);
        return true;
    default: {
        const size_t mark = out.size();
        // An integer's "G" shows all of its digits.
        if (NumberToString(out, nb, letter, precision, nb.scale, info)) return true;
        // A letter that integers do not support, "R" among them, leaves the caller's text at its
        // former length.
        out.resize(mark);
        return false;
    }
    }
}

bool AppendFloating(std::string& out, double v, bool isFloat, std::string_view format,
                    const NumberFormatInfo& info) {
    char letter = 0;
    int precision = -1;
    const FormKind kind = ParseForm(format, letter, precision);
    if (kind == FormKind::Invalid) return false;
    const char up = Upper(letter);
    // Checked before NaN and infinity, so an unsupported letter fails for those values too.
    if (kind == FormKind::Standard && std::strchr("CEFGNPR", up) == nullptr) return false;
    if (std::isnan(v)) {
        out += info.nanSymbol;
        return true;
    }
    if (std::isinf(v)) {
        out += v > 0 ? info.positiveInfinitySymbol : info.negativeInfinitySymbol;
        return true;
    }
    NumberBuffer nb;
    const double a = std::fabs(v);
    int generalDigits = 0;
    if (kind == FormKind::Custom) {
        DoubleSignificant(nb, a, isFloat ? FLOAT_CUSTOM_DIGITS : DOUBLE_CUSTOM_DIGITS);
    } else {
        switch (up) {
        case 'R':
        case 'G':
            if (up == 'R' || precision <= 0) {
                // v was widened from a float, so narrowing gets that float back exactly, and 0.1f
                // prints 0.1 instead of the longer digits of its double value.
                if (isFloat) ToChars(nb, static_cast<float>(a), std::chars_format::scientific);
                else ToChars(nb, a, std::chars_format::scientific);
                precision = -1;
                // Wide enough that NumberToString cannot round the shortest digits away.
                // 1234567890123456 has 16 of them and prints in full, while 1e15 has one, keeps
                // the width of 15 and prints 1E+15.
                generalDigits = std::max(nb.count, isFloat ? FLOAT_GENERAL_DIGITS : DOUBLE_GENERAL_DIGITS);
                // NumberToString has no case for R, so it is passed on as G; a precision written
                // after R is ignored.
                letter = up == 'R' ? 'G' : letter;
            } else {
                DoubleSignificant(nb, a, precision);
            }
            break;
        case 'E':
            DoubleSignificant(nb, a, (precision < 0 ? 6 : precision) + 1);
            break;
        case 'P':
            // The percent step later moves the point two places, so the raw value needs two more
            // decimals: 0.125 under "P0" is rounded to 0.13 and prints as 13.
            DoubleFixed(nb, a, (precision < 0 ? info.percentDecimalDigits : precision) + 2);
            break;
        case 'C':
            DoubleFixed(nb, a, precision < 0 ? info.currencyDecimalDigits : precision);
            break;
        default:  // F, N
            DoubleFixed(nb, a, precision < 0 ? info.numberDecimalDigits : precision);
            break;
        }
    }
    // The digits were loaded from the absolute value, so the sign is added last, and only if
    // digits are left: -0.0 prints as zero without a minus.
    nb.negative = std::signbit(v) && nb.count > 0;
    if (kind == FormKind::Custom) {
        CustomFormat(out, nb, format, info);
        return true;
    }
    return NumberToString(out, nb, letter, precision, generalDigits, info);
}

// Negates in unsigned arithmetic because the smallest int64_t has no positive counterpart; it
// yields 2^63 here.
uint64_t Magnitude(int64_t v) { return v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v); }

}  // namespace

// The value widens to 64 bits for Magnitude, so 32 is passed along to keep its original width for
// "X".
bool NumberFormat::Append(std::string& out, int32_t value, std::string_view format, const NumberFormatInfo& info) {
    return AppendInteger(out, Magnitude(value), value < 0, 32, format, info);
}
bool NumberFormat::Append(std::string& out, int64_t value, std::string_view format, const NumberFormatInfo& info) {
    return AppendInteger(out, Magnitude(value), value < 0, 64, format, info);
}
bool NumberFormat::Append(std::string& out, uint32_t value, std::string_view format, const NumberFormatInfo& info) {
    return AppendInteger(out, value, false, 32, format, info);
}
bool NumberFormat::Append(std::string& out, uint64_t value, std::string_view format, const NumberFormatInfo& info) {
    return AppendInteger(out, value, false, 64, format, info);
}
bool NumberFormat::Append(std::string& out, double value, std::string_view format, const NumberFormatInfo& info) {
    return AppendFloating(out, value, false, format, info);
}
// The float widens to double without loss; the flag keeps its shorter digit limits and shortest
// text.
bool NumberFormat::Append(std::string& out, float value, std::string_view format, const NumberFormatInfo& info) {
    return AppendFloating(out, value, true, format, info);
}

}  // namespace rt
