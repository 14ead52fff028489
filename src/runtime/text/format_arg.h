#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/core/date_time.h"

namespace rt {

// One argument of a composite format. Integers keep their width and signedness because "X" of a
// negative value prints the two's complement of its own width, as .NET does.
class FormatArg {
public:
    enum class Kind { Int32, Int64, UInt32, UInt64, Float, Double, String, Bool, DateTime };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
    FormatArg(T v) {  // NOLINT: implicit on purpose, arguments are written as {a, b, c}
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 4) m_value = static_cast<int32_t>(v);
            else m_value = static_cast<int64_t>(v);
        } else {
            if constexpr (sizeof(T) <= 4) m_value = static_cast<uint32_t>(v);
            else m_value = static_cast<uint64_t>(v);
        }
    }
    FormatArg(float v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(bool v) : m_value(v) {}
    FormatArg(char c) : m_value(std::string(1, c)) {}
    FormatArg(const char* s) : m_value(std::string(s ? s : "")) {}
    FormatArg(std::string_view s) : m_value(std::string(s)) {}
    FormatArg(std::string s) : m_value(std::move(s)) {}
    FormatArg(DateTime d) : m_value(d) {}

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    int32_t AsInt32() const { return std::get<int32_t>(m_value); }
    int64_t AsInt64() const { return std::get<int64_t>(m_value); }
    uint32_t AsUInt32() const { return std::get<uint32_t>(m_value); }
    uint64_t AsUInt64() const { return std::get<uint64_t>(m_value); }
    float AsFloat() const { return std::get<float>(m_value); }
    double AsDouble() const { return std::get<double>(m_value); }
    const std::string& AsString() const { return std::get<std::string>(m_value); }
    bool AsBool() const { return std::get<bool>(m_value); }
    DateTime AsDateTime() const { return std::get<DateTime>(m_value); }

private:
    // Order matches Kind.
    std::variant<int32_t, int64_t, uint32_t, uint64_t, float, double, std::string, bool, DateTime> m_value;
};

}  // namespace rt
