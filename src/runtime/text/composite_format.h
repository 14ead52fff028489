#pragma once
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/text/format_arg.h"

namespace rt {

class Culture;

// The outcome of a composite format: the text, or why the format was refused.
struct FormatResult {
    std::optional<std::string> text;
    std::string error;  // empty when text is set

    explicit operator bool() const { return text.has_value(); }
};

// String.Format with .NET's rules: items "{index[,alignment][:format]}", "{{" and "}}" for braces;
// numbers take the standard and custom numeric formats, dates the date formats, strings and bools
// ignore the format. A stray brace, a bad item, an index past the arguments or a format the value's
// type refuses answers a failure with the reason; nothing is thrown.
FormatResult Format(const Culture& culture, std::string_view format, std::span<const FormatArg> args);
FormatResult Format(const Culture& culture, std::string_view format, std::initializer_list<FormatArg> args);
// With the current culture.
FormatResult Format(std::string_view format, std::span<const FormatArg> args);
FormatResult Format(std::string_view format, std::initializer_list<FormatArg> args);

// Appends to out, for callers that reuse a buffer every frame. On failure out is left as it was
// and error, when given, says why.
bool FormatTo(std::string& out, const Culture& culture, std::string_view format, std::span<const FormatArg> args,
              std::string* error = nullptr);

}  // namespace rt
