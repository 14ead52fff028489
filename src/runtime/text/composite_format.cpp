/*
 * Expands a composite format string against a list of arguments. FormatTo does the work in one
 * pass: it copies literal text, parses each item, lets AppendValue write the value straight into
 * the output, and then pads that value in place. The argument's kind picks the number, date or
 * plain text path, with the culture supplying symbols and patterns. The Format overloads wrap
 * FormatTo with a fresh string, and those without a culture use the current one.
 */
#include "runtime/text/composite_format.h"

#include "runtime/text/culture.h"
#include "runtime/text/number_format.h"

namespace rt {
namespace {

// Limits that keep a hostile format from asking for megabytes; .NET allows up to a million.
constexpr int MAX_INDEX = 1'000'000;
// Inclusive: a width of exactly 10,000 passes, whereas an index must stay below MAX_INDEX.
constexpr int MAX_ALIGNMENT = 10'000;

// Returns false when the formatter refuses the format; text may already have been added by then,
// so the caller must roll back.
bool AppendValue(std::string& out, const FormatArg& arg, std::string_view format, const Culture& culture) {
    const NumberFormatInfo& info = culture.Numbers();
    switch (arg.GetKind()) {
    case FormatArg::Kind::Int32: return NumberFormat::Append(out, arg.AsInt32(), format, info);
    case FormatArg::Kind::Int64: return NumberFormat::Append(out, arg.AsInt64(), format, info);
    case FormatArg::Kind::UInt32: return NumberFormat::Append(out, arg.AsUInt32(), format, info);
    case FormatArg::Kind::UInt64: return NumberFormat::Append(out, arg.AsUInt64(), format, info);
    case FormatArg::Kind::Float: return NumberFormat::Append(out, arg.AsFloat(), format, info);
    case FormatArg::Kind::Double: return NumberFormat::Append(out, arg.AsDouble(), format, info);
    case FormatArg::Kind::String: out += arg.AsString(); return true;
    case FormatArg::Kind::Bool: out += arg.AsBool() ? "True" : "False"; return true;
    case FormatArg::Kind::DateTime: return culture.AppendDate(out, arg.AsDateTime(), format);
    }
    return false;
}

// Alignment counts UTF-16 units, as .NET does.
int Utf16Length(std::string_view s) {
    int n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing; a four-byte character needs a surrogate pair
        // and counts 2, so "é" is 1 and an emoji such as U+1F600 is 2.
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is always false, so callers can return it directly.
bool Fail(std::string* error, std::string_view why, size_t pos) {
    if (error != nullptr) *error = std::string(why) + " at offset " + std::to_string(pos);
    return false;
}

}  // namespace

bool FormatTo(std::string& out, const Culture& culture, std::string_view format, std::span<const FormatArg> args,
              std::string* error) {
    // Everything before this length belongs to the caller; fail cuts back to it, dropping literals
    // and earlier items too.
    const size_t start = out.size();
    auto fail = [&](std::string_view why, size_t pos) {
        out.resize(start);
        return Fail(error, why, pos);
    };
    const size_t n = format.size();
    size_t pos = 0;
    while (pos < n) {
        // Literal text up to the next brace.
        const size_t brace = format.find_first_of("{}", pos);
        if (brace == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, brace - pos));
        pos = brace;
        const char ch = format[pos];
        // A doubled brace yields one, so "{{0}}" comes out as "{0}" without touching the
        // arguments.
        if (pos + 1 < n && format[pos + 1] == ch) {
            out += ch;
            pos += 2;
            continue;
        }
        if (ch == '}') return fail("unexpected '}'", pos);

        const size_t itemStart = pos++;
        if (pos >= n || !IsDigit(format[pos])) return fail("expected an argument index", pos);
        int index = 0;
        while (pos < n && IsDigit(format[pos])) {
            index = index * 10 + (format[pos++] - '0');
            // Checking after each digit stops the loop long before index could overflow an int.
            if (index >= MAX_INDEX) return fail("argument index too large", itemStart);
        }
        while (pos < n && format[pos] == ' ') ++pos;
        int width = 0;
        bool leftAlign = false;
        if (pos < n && format[pos] == ',') {
            ++pos;
            while (pos < n && format[pos] == ' ') ++pos;
            if (pos < n && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos >= n || !IsDigit(format[pos])) return fail("expected an alignment", pos);
            while (pos < n && IsDigit(format[pos])) {
                width = width * 10 + (format[pos++] - '0');
                if (width > MAX_ALIGNMENT) return fail("alignment too large", itemStart);
            }
            while (pos < n && format[pos] == ' ') ++pos;
        }
        std::string_view itemFormat;
        if (pos < n && format[pos] == ':') {
            const size_t begin = ++pos;
            // The format runs to the first '}', so an item's format cannot contain a brace.
            while (pos < n && format[pos] != '}') {
                if (format[pos] == '{') return fail("'{' inside a format item", pos);
                ++pos;
            }
            itemFormat = format.substr(begin, pos - begin);
        }
        // Also catches stray characters after the index or alignment, as in "{0x}".
        if (pos >= n || format[pos] != '}') return fail("unclosed format item", itemStart);
        ++pos;
        if (static_cast<size_t>(index) >= args.size())
            return fail("argument index " + std::to_string(index) + " past the " + std::to_string(args.size()) +
                            " arguments",
                        itemStart);

        const size_t valueStart = out.size();
        if (!AppendValue(out, args[static_cast<size_t>(index)], itemFormat, culture))
            return fail("format \"" + std::string(itemFormat) + "\" not valid for argument " + std::to_string(index),
                        itemStart);
        // The width is a minimum: 42 under "{0,5}" needs 3 spaces in front, under "{0,-5}" 3
        // behind, and a longer value is left whole.
        const int padding = width - Utf16Length(std::string_view(out).substr(valueStart));
        if (padding > 0) {
            if (leftAlign) out.append(static_cast<size_t>(padding), ' ');
            else out.insert(valueStart, static_cast<size_t>(padding), ' ');
        }
    }
    return true;
}

FormatResult Format(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    FormatResult r;
    std::string text;
    // text is set only on success, which is what FormatResult's bool conversion tests.
    if (FormatTo(text, culture, format, args, &r.error)) r.text = std::move(text);
    return r;
}

FormatResult Format(const Culture& culture, std::string_view format, std::initializer_list<FormatArg> args) {
    // The span only borrows the list's array, which stays alive for the duration of this call.
    return Format(culture, format, std::span<const FormatArg>(args.begin(), args.size()));
}

FormatResult Format(std::string_view format, std::span<const FormatArg> args) {
    return Format(Culture::Current(), format, args);
}

FormatResult Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(Culture::Current(), format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace rt
