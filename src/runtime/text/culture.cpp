/*
 * Supplies culture-specific number symbols, date text and string ordering on top of ICU. Find
 * turns a name into a language tag and creates one Culture per tag, kept in a registry; the
 * constructor reads number symbols, separators and names at once, while date formatters and the
 * collator are built on first use. AppendDate sends a single-letter format to fixed layouts or a
 * cached ICU formatter, and a longer one to AppendCustom, which interprets the .NET pattern itself
 * using the stored names. An empty name stands for the invariant culture, whose patterns are
 * written out here instead of being read from ICU.
 */
#include "runtime/text/culture.h"

#include <unicode/coll.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ures.h>

#include <array>
#include <map>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {

// Ticks from 0001-01-01 to 1970-01-01 in units of 100 ns; subtracting it moves a DateTime to ICU's
// time origin.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string IcuId(std::string_view name) {
    std::string id(name);
    for (char& c : id)
        if (c == '-') c = '_';
    return id;
}

// Standard date formats that come from the culture's ICU patterns, in this order.
constexpr std::string_view ICU_DATE_LETTERS = "dDfFgGtTMY";

}  // namespace

// State behind a Culture. The locale and the invariant flag must be set before ReadNames or
// PatternFor runs, since both depend on them; collator and dateFormats stay null until a const
// method first needs them.
struct Culture::Impl {
    icu::Locale locale;
    bool invariant = false;
    std::unique_ptr<icu::Collator> collator;
    std::unique_ptr<icu::DateFormatSymbols> symbols;
    std::array<std::unique_ptr<icu::SimpleDateFormat>, ICU_DATE_LETTERS.size()> dateFormats;
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";

    // Names for custom date formats, indexed from 0 (January, Sunday).
    std::array<std::string, 12> months, monthsGenitive, monthsShort;
    std::array<std::string, 7> days, daysShort;
    std::string am = "AM", pm = "PM", era = "A.D.";

    icu::UnicodeString PatternFor(char letter) const;
    icu::SimpleDateFormat* DateFormatFor(char letter);
    void ReadNames();
    // False means the pattern is malformed; out may then hold the part written so far.
    bool AppendCustom(std::string& out, DateTime date, std::string_view f) const;
};

namespace {

// Owns the cultures, keyed by language tag, with "" for the invariant one. Entries are not
// removed, so the pointers and references handed out stay valid; std::less<> lets a string_view be
// looked up without building a string.
std::map<std::string, std::unique_ptr<Culture>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Culture>, std::less<>> cultures;
    return cultures;
}

// Null until SetCurrent succeeds, which Current reads as the invariant culture.
const Culture*& CurrentSlot() {
    static const Culture* current = nullptr;
    return current;
}

// .NET lengthens a two-digit year in the short date ("M/d/yy" becomes "M/d/yyyy").
icu::UnicodeString WidenShortYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'y') {
            // Only a run of exactly two is widened; "y" and "yyyy" keep their length, and quoted
            // letters are copied as they are.
            int32_t run = 0;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
            out.append(icu::UnicodeString(run == 2 ? u"yyyy" : icu::UnicodeString(run, u'y', run)));
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

icu::UnicodeString IcuPattern(icu::DateFormat* f) {
    icu::UnicodeString p;
    if (auto* s = dynamic_cast<icu::SimpleDateFormat*>(f)) s->toPattern(p);
    return p;
}

// The first separator between two fields of a pattern, outside quotes.
std::string SeparatorIn(const icu::UnicodeString& pattern, std::string fallback) {
    // "dd.MM.yy" gives "." and "HH:mm" gives ":". Spaces are passed over, so "d. M. yyyy" also
    // gives ".".
    bool quoted = false;
    bool afterField = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!quoted && letter) {
            afterField = true;
        } else if (afterField && !quoted && c != u' ') {
            icu::UnicodeString sep(c);
            return Utf8(sep);
        }
    }
    return fallback;
}

// Without symbols the defaults are returned whole; after that, each formatter that cannot be
// created leaves its own fields alone and the next is still tried.
NumberFormatInfo ReadNumbers(const icu::Locale& locale) {
    NumberFormatInfo info;
    UErrorCode st = U_ZERO_ERROR;
    icu::DecimalFormatSymbols sym(locale, st);
    if (U_FAILURE(st)) return info;
    auto get = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol s) { return Utf8(sym.getConstSymbol(s)); };
    using S = icu::DecimalFormatSymbols;
    info.negativeSign = get(S::kMinusSignSymbol);
    info.positiveSign = get(S::kPlusSignSymbol);
    info.decimalSeparator = get(S::kDecimalSeparatorSymbol);
    info.groupSeparator = get(S::kGroupingSeparatorSymbol);
    info.percentSymbol = get(S::kPercentSymbol);
    info.perMilleSymbol = get(S::kPerMillSymbol);
    info.nanSymbol = get(S::kNaNSymbol);
    info.positiveInfinitySymbol = get(S::kInfinitySymbol);
    info.negativeInfinitySymbol = info.negativeSign + info.positiveInfinitySymbol;
    info.currencyDecimalSeparator = get(S::kMonetarySeparatorSymbol);
    info.currencyGroupSeparator = get(S::kMonetaryGroupingSeparatorSymbol);

    auto affixes = [](icu::NumberFormat* nf, std::string& posPrefix, std::string& posSuffix, std::string& negPrefix,
                      std::string& negSuffix) {
        auto* df = dynamic_cast<icu::DecimalFormat*>(nf);
        if (df == nullptr) return static_cast<icu::DecimalFormat*>(nullptr);
        icu::UnicodeString s;
        posPrefix = Utf8(df->getPositivePrefix(s));
        posSuffix = Utf8(df->getPositiveSuffix(s));
        negPrefix = Utf8(df->getNegativePrefix(s));
        negSuffix = Utf8(df->getNegativeSuffix(s));
        return df;
    };
    std::string unusedPrefix, unusedSuffix;
    std::unique_ptr<icu::NumberFormat> decimal(icu::NumberFormat::createInstance(locale, st));
    if (U_SUCCESS(st)) {
        if (auto* df = affixes(decimal.get(), unusedPrefix, unusedSuffix, info.numberNegativePrefix,
                               info.numberNegativeSuffix)) {
            // .NET groups from the pattern's sizes alone; ICU's minimum grouping digits (es: "1204") is not applied.
            const int primary = df->getGroupingSize();
            const int secondary = df->getSecondaryGroupingSize();
            info.groupSizes.clear();
            if (df->isGroupingUsed() && primary > 0) {
                info.groupSizes.push_back(primary);
                // An Indian pattern such as "#,##,##0.00" has primary 3 and secondary 2 and gives
                // {3, 2}; "#,##0" gives {3}, and no grouping leaves the list empty.
                if (secondary > 0 && secondary != primary) info.groupSizes.push_back(secondary);
            }
        }
    }
    // ICU calls do nothing when handed a failed status, so it is cleared between independent
    // steps.
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(locale, st));
    if (U_SUCCESS(st))
        affixes(percent.get(), info.percentPositivePrefix, info.percentPositiveSuffix, info.percentNegativePrefix,
                info.percentNegativeSuffix);
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> currency(icu::NumberFormat::createCurrencyInstance(locale, st));
    if (U_SUCCESS(st)) {
        affixes(currency.get(), info.currencyPositivePrefix, info.currencyPositiveSuffix, info.currencyNegativePrefix,
                info.currencyNegativeSuffix);
        // Follows the locale's currency: 2 for the US dollar, 0 for the yen.
        info.currencyDecimalDigits = currency->getMaximumFractionDigits();
    }
    return info;
}

bool HasIcuData(const std::string& id) {
    UErrorCode st = U_ZERO_ERROR;
    UResourceBundle* rb = ures_open(nullptr, id.c_str(), &st);
    // ICU opens some bundle even for an unknown name; the default warning shows that it fell
    // through to the default locale or root. Falling back from a region to its language gives
    // another warning and still counts as known.
    const bool known = U_SUCCESS(st) && st != U_USING_DEFAULT_WARNING;
    if (rb != nullptr) ures_close(rb);
    return known;
}

}  // namespace

Culture::Culture(std::string name) : m_name(std::move(name)), m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.invariant = m_name.empty();
    // The invariant culture takes English names; its patterns are fixed below.
    impl.locale = impl.invariant ? icu::Locale("en_US_POSIX") : icu::Locale(IcuId(m_name).c_str());
    if (!impl.invariant) {
        m_numbers = ReadNumbers(impl.locale);
        std::unique_ptr<icu::DateFormat> shortDate(
            icu::DateFormat::createDateInstance(icu::DateFormat::kShort, impl.locale));
        std::unique_ptr<icu::DateFormat> shortTime(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, impl.locale));
        if (shortDate) impl.dateSeparator = SeparatorIn(IcuPattern(shortDate.get()), "/");
        if (shortTime) impl.timeSeparator = SeparatorIn(IcuPattern(shortTime.get()), ":");
    }
    impl.ReadNames();
}

Culture::~Culture() = default;

// Copies names to UTF-8 once so AppendCustom can index them directly. If ICU fails, the name
// arrays stay empty strings while AM, PM and era keep their defaults.
void Culture::Impl::ReadNames() {
    UErrorCode st = U_ZERO_ERROR;
    symbols = std::make_unique<icu::DateFormatSymbols>(locale, st);
    if (U_FAILURE(st)) {
        symbols.reset();
        return;
    }
    using D = icu::DateFormatSymbols;
    // Copies at most what both sides hold. With offset 1, names[1] (Sunday) lands in into[0], the
    // index AppendCustom takes from DayOfWeek.
    auto copy = [](const icu::UnicodeString* names, int32_t count, auto& into, int32_t offset) {
        for (size_t i = 0; i < into.size() && static_cast<int32_t>(i) + offset < count; ++i)
            into[i] = Utf8(names[i + static_cast<size_t>(offset)]);
    };
    int32_t n = 0;
    const icu::UnicodeString* names = nullptr;
    // A month alone is nominative ("июнь"); beside a day number it takes the format form ("июня").
    names = symbols->getMonths(n, D::STANDALONE, D::WIDE);
    copy(names, n, months, 0);
    names = symbols->getMonths(n, D::FORMAT, D::WIDE);
    copy(names, n, monthsGenitive, 0);
    names = symbols->getMonths(n, D::FORMAT, D::ABBREVIATED);
    copy(names, n, monthsShort, 0);
    names = symbols->getWeekdays(n, D::FORMAT, D::WIDE);  // ICU counts weekdays from 1
    copy(names, n, days, 1);
    names = symbols->getWeekdays(n, D::FORMAT, D::ABBREVIATED);
    copy(names, n, daysShort, 1);
    const icu::UnicodeString* ampm = symbols->getAmPmStrings(n);
    if (n >= 2) {
        am = Utf8(ampm[0]);
        pm = Utf8(ampm[1]);
    }
    if (!invariant) {
        const icu::UnicodeString* eras = symbols->getEras(n);
        if (n >= 2) era = Utf8(eras[1]);
    }
}

// Gives the ICU pattern for one letter of ICU_DATE_LETTERS. The default branches therefore handle
// just what the cases leave: Y for the invariant culture, M and Y otherwise.
icu::UnicodeString Culture::Impl::PatternFor(char letter) const {
    if (invariant) {
        switch (letter) {
        case 'd': return u"MM/dd/yyyy";
        case 'D': return u"EEEE, dd MMMM yyyy";
        case 'f': return u"EEEE, dd MMMM yyyy HH:mm";
        case 'F': return u"EEEE, dd MMMM yyyy HH:mm:ss";
        case 'g': return u"MM/dd/yyyy HH:mm";
        case 'G': return u"MM/dd/yyyy HH:mm:ss";
        case 't': return u"HH:mm";
        case 'T': return u"HH:mm:ss";
        case 'M': return u"MMMM dd";
        default: return u"yyyy MMMM";
        }
    }
    using F = icu::DateFormat;
    auto date = [&](F::EStyle style) {
        std::unique_ptr<F> f(F::createDateInstance(style, locale));
        return f ? IcuPattern(f.get()) : icu::UnicodeString();
    };
    auto time = [&](F::EStyle style) {
        std::unique_ptr<F> f(F::createTimeInstance(style, locale));
        return f ? IcuPattern(f.get()) : icu::UnicodeString();
    };
    // .NET on ICU: long date is the full style, long time the medium one.
    switch (letter) {
    case 'd': return WidenShortYear(date(F::kShort));
    case 'D': return date(F::kFull);
    case 'f': return date(F::kFull) + u" " + time(F::kShort);
    case 'F': return date(F::kFull) + u" " + time(F::kMedium);
    case 'g': return WidenShortYear(date(F::kShort)) + u" " + time(F::kShort);
    case 'G': return WidenShortYear(date(F::kShort)) + u" " + time(F::kMedium);
    case 't': return time(F::kShort);
    case 'T': return time(F::kMedium);
    default: {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(locale, st));
        if (U_FAILURE(st)) return u"MMMM d";
        // The skeleton names the wanted fields and ICU orders them for the locale: "MMMMd" gives
        // "MMMM d" in English and "d. MMMM" in German.
        return gen->getBestPattern(letter == 'M' ? u"MMMMd" : u"yMMMM", st);
    }
    }
}

// Returns the cached formatter for a letter, building it on first use; the cache keeps ownership.
// The letter must occur in ICU_DATE_LETTERS, which AppendDate checks, or slot would be npos and
// index past the array.
icu::SimpleDateFormat* Culture::Impl::DateFormatFor(char letter) {
    const size_t slot = ICU_DATE_LETTERS.find(letter);
    auto& f = dateFormats[slot];
    if (!f) {
        UErrorCode st = U_ZERO_ERROR;
        auto created = std::make_unique<icu::SimpleDateFormat>(PatternFor(letter), locale, st);
        if (U_FAILURE(st)) return nullptr;
        // DateTime carries no zone, and its calendar is proleptic Gregorian.
        auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, st);
        if (U_FAILURE(st)) return nullptr;
        // Moving the Julian cutover to the earliest date makes ICU count years such as 1500 in the
        // Gregorian calendar, as DateTime does.
        calendar->setGregorianChange(U_DATE_MIN, st);
        // adoptCalendar takes ownership, hence release(). The slot is filled last, so a failed
        // build leaves it null and the next call tries again.
        created->adoptCalendar(calendar.release());
        f = std::move(created);
    }
    return f.get();
}

const Culture& Culture::Invariant() {
    static Culture* invariant = [] {
        auto& slot = Registry()[""];
        slot.reset(new Culture(""));
        return slot.get();
    }();
    return *invariant;
}

const Culture& Culture::Current() {
    const Culture* c = CurrentSlot();
    return c != nullptr ? *c : Invariant();
}

bool Culture::SetCurrent(std::string_view name) {
    const Culture* c = Find(name);
    if (c == nullptr) {
        DebugLog::Warning("Culture " + std::string(name) + " is not known; keeping " + Current().Name());
        return false;
    }
    CurrentSlot() = c;
    return true;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) return &Invariant();
    // Every spelling asked for ("de_DE", "de-de") maps to the one culture of its language tag.
    static std::map<std::string, const Culture*, std::less<>> aliases;
    if (auto it = aliases.find(name); it != aliases.end()) return it->second;
    const std::string id = IcuId(name);
    if (!HasIcuData(id)) return nullptr;
    UErrorCode st = U_ZERO_ERROR;
    const std::string tag = icu::Locale(id.c_str()).toLanguageTag<std::string>(st);
    // "und" is the tag of an undetermined language and would name no real culture.
    if (U_FAILURE(st) || tag.empty() || tag == "und") return nullptr;
    auto& registry = Registry();
    auto it = registry.find(tag);
    // A second spelling finds the culture already registered under its tag and merely gains an
    // alias.
    if (it == registry.end()) it = registry.emplace(tag, std::unique_ptr<Culture>(new Culture(tag))).first;
    aliases.emplace(std::string(name), it->second.get());
    return it->second.get();
}

namespace {

// digits is a minimum that leaves out the sign: -5 with 2 digits gives "-05", and 123 with 2 stays
// "123".
void AppendPadded(std::string& out, int64_t v, int digits) {
    const std::string s = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    for (int i = static_cast<int>(s.size()); i < digits; ++i) out += '0';
    out += s;
}

size_t Utf8Len(std::string_view f, size_t i) {
    const auto c = static_cast<unsigned char>(f[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A byte that cannot lead counts
    // as one, and the min below keeps a truncated character inside f. i must be a valid index.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(len, f.size() - i);
}

// True when the pattern has a day number (d or dd), which puts month names in the format form.
bool HasDayNumber(std::string_view f) {
    for (size_t i = 0; i < f.size();) {
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == f[i]) ++run;
        // "d MMMM" qualifies, while "dddd, MMMM" has only a weekday name and does not.
        if (f[i] == 'd' && run <= 2) return true;
        i += run;
    }
    return false;
}

}  // namespace

// The .NET custom date and time patterns.
bool Culture::Impl::AppendCustom(std::string& out, DateTime date, std::string_view f) const {
    const int year = date.Year();
    const int month = date.Month();
    const int day = date.Day();
    const int hour = date.Hour();
    const int64_t fraction = date.Ticks() % DateTime::TICKS_PER_SECOND;
    const bool genitive = HasDayNumber(f);
    // Reads the pattern as runs of one repeated character. Branches that break advance by the
    // whole run below; those that continue have already moved i themselves.
    for (size_t i = 0; i < f.size();) {
        const char ch = f[i];
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == ch) ++run;
        const int len = static_cast<int>(run);
        switch (ch) {
        case 'd':
            if (len <= 2) AppendPadded(out, day, len);
            else out += (len == 3 ? daysShort : days)[static_cast<size_t>(date.DayOfWeek())];
            break;
        case 'M':
            if (len <= 2) AppendPadded(out, month, len);
            else if (len == 3) out += monthsShort[static_cast<size_t>(month - 1)];
            else out += (genitive ? monthsGenitive : months)[static_cast<size_t>(month - 1)];
            break;
        case 'y':
            // For 2005, "y" gives 5, "yy" 05 and "yyyy" 2005; five letters pad to 02005.
            AppendPadded(out, len <= 2 ? year % 100 : year, len == 1 ? 1 : len);
            break;
        case 'h':
            AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, std::min(len, 2));
            break;
        case 'H':
            AppendPadded(out, hour, std::min(len, 2));
            break;
        case 'm':
            AppendPadded(out, date.Minute(), std::min(len, 2));
            break;
        case 's':
            AppendPadded(out, date.Second(), std::min(len, 2));
            break;
        case 'f':
        case 'F': {
            if (len > 7) return false;
            int64_t v = fraction;
            // Cuts rather than rounds: 1,239,999 ticks under "fff" lose four digits and give 123.
            for (int k = len; k < 7; ++k) v /= 10;
            std::string digits;
            AppendPadded(digits, v, len);
            // Under "FFF" 500 becomes "5"; "ss.FFF" with no fraction leaves just the seconds.
            if (ch == 'F') {
                while (!digits.empty() && digits.back() == '0') digits.pop_back();
                // An empty fraction takes its decimal point with it.
                if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += digits;
            break;
        }
        case 't': {
            const std::string& s = hour < 12 ? am : pm;
            // The short form takes the first whole UTF-8 character, not the first byte; an empty
            // designator gives nothing.
            out += len == 1 ? s.substr(0, s.empty() ? 0 : Utf8Len(s, 0)) : s;
            break;
        }
        case 'g':
            out += era;
            break;
        case 'z':
            out += len == 1 ? "+0" : len == 2 ? "+00" : "+00:00";
            break;
        case 'K':
            break;  // a DateTime has no zone to show
        case ':':
        case '/':
            // A separator in the pattern is a placeholder: "dd/MM/yyyy" comes out with dots for
            // German.
            for (int k = 0; k < len; ++k) out += ch == ':' ? timeSeparator : dateSeparator;
            break;
        case '\'':
        case '"': {
            // Each quote opens or closes a literal, so the run is handled one character at a time.
            size_t j = i + 1;
            while (j < f.size() && f[j] != ch) {
                // A backslash inside quotes makes the next character literal, even the closing
                // quote.
                if (f[j] == '\\' && j + 1 < f.size()) ++j;
                out += f[j++];
            }
            if (j >= f.size()) return false;
            i = j + 1;
            continue;
        }
        case '%':
            if (i + 1 >= f.size() || f[i + 1] == '%') return false;
            // Dropping the '%' lets a single letter be a custom pattern: "%d" is two characters,
            // so AppendDate does not take it for the standard "d".
            i += 1;
            continue;
        case '\\': {
            if (i + 1 >= f.size()) return false;
            const size_t l = Utf8Len(f, i + 1);
            out.append(f.substr(i + 1, l));
            i += 1 + l;
            continue;
        }
        default: {
            const size_t l = Utf8Len(f, i);
            out.append(f.substr(i, l));
            i += l;
            continue;
        }
        }
        i += run;
    }
    return true;
}

bool Culture::AppendDate(std::string& out, DateTime date, std::string_view format) const {
    if (format.empty()) format = "G";
    // The length alone decides: one character is a standard format, two or more a custom pattern.
    if (format.size() > 1) return m_impl->AppendCustom(out, date, format);
    char letter = format[0];
    // Case does not matter for these two letters, unlike d, f, g and t.
    if (letter == 'm') letter = 'M';
    if (letter == 'y') letter = 'Y';
    // Culture-independent layouts.
    switch (letter) {
    // These layouts run on the invariant culture, so "r" has English names everywhere, and the
    // quotes keep ':' and '-' literal. The 'Z' and 'GMT' are plain text: no time zone is
    // converted.
    case 's': return Invariant().m_impl->AppendCustom(out, date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
    case 'u': return Invariant().m_impl->AppendCustom(out, date, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
    case 'o':
    case 'O': return Invariant().m_impl->AppendCustom(out, date, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff");
    case 'r':
    case 'R': return Invariant().m_impl->AppendCustom(out, date, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'");
    default: break;
    }
    if (ICU_DATE_LETTERS.find(letter) == std::string_view::npos) return false;
    icu::SimpleDateFormat* f = m_impl->DateFormatFor(letter);
    if (f == nullptr) return false;
    // ICU counts milliseconds from 1970, so one day after it gives 86,400,000. The integer
    // division drops anything below a millisecond.
    const double ms = static_cast<double>((date.Ticks() - UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND);
    icu::UnicodeString text;
    f->format(ms, text);
    text.toUTF8String(out);
    return true;
}

// A failed format is not reported; the result is then empty.
std::string Culture::LongDate(DateTime date) const {
    std::string out;
    AppendDate(out, date, "D");
    return out;
}

int Culture::Compare(std::string_view a, std::string_view b) const {
    // Built on first use; after a failure the pointer stays null, so the next call tries again.
    if (!m_impl->collator) {
        UErrorCode st = U_ZERO_ERROR;
        m_impl->collator.reset(icu::Collator::createInstance(
            m_impl->invariant ? icu::Locale::getRoot() : m_impl->locale, st));
        if (U_FAILURE(st)) m_impl->collator.reset();
    }
    // Without a collator the order falls back to bytes, where "B" comes before "a"; a collator
    // puts "a" first.
    if (!m_impl->collator) return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    UErrorCode st = U_ZERO_ERROR;
    const UCollationResult r = m_impl->collator->compareUTF8(
        icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), st);
    // Equal here means equal to the collator, which can hold for strings whose bytes differ.
    return r == UCOL_LESS ? -1 : r == UCOL_EQUAL ? 0 : 1;
}

}  // namespace rt
