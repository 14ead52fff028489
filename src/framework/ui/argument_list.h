#pragma once
#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Kestu {

// A callback item: no arguments, may be empty.
using Callback = std::function<void()>;

// One item of the list a screen or a sub-scene is opened with: none, a text, a whole number, a
// real number, a boolean, a callback or a record (any copyable value, read back by its type).
//   Argument("Result"), Argument(42), Argument(true), Argument(Callback{...}),
//   Argument::Record(levelData)
// Reading an item as a kind it is not answers that kind's empty value; screens decide what an
// empty value means (a message box shows empty text, a missing callback closes the dialog).
class Argument {
public:
    Argument() = default;
    Argument(std::nullptr_t) {}
    Argument(const char* text) : m_value(std::string(text ? text : "")) {}
    Argument(std::string text) : m_value(std::move(text)) {}
    Argument(std::string_view text) : m_value(std::string(text)) {}
    Argument(bool value) : m_value(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Argument(T value) : m_value(static_cast<int64_t>(value)) {}
    template <std::floating_point T>
    Argument(T value) : m_value(static_cast<double>(value)) {}
    Argument(Callback callback) {
        if (callback) m_value = std::move(callback);
    }
    // A lambda or function object that takes nothing is a callback.
    template <class F>
        requires(std::is_invocable_r_v<void, F&> && !std::same_as<std::decay_t<F>, Callback> &&
                 !std::is_convertible_v<F, std::string_view> && !std::is_arithmetic_v<std::decay_t<F>> &&
                 !std::same_as<std::decay_t<F>, std::nullptr_t>)
    Argument(F&& f) : Argument(Callback(std::forward<F>(f))) {}

    template <class T>
    static Argument Record(T value) {
        Argument a;
        a.m_value = std::any(std::move(value));
        return a;
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsText() const { return std::holds_alternative<std::string>(m_value); }
    bool IsBool() const { return std::holds_alternative<bool>(m_value); }
    bool IsInt() const { return std::holds_alternative<int64_t>(m_value); }
    bool IsNumber() const { return IsInt() || std::holds_alternative<double>(m_value); }
    bool IsCallback() const { return std::holds_alternative<Callback>(m_value); }
    bool IsRecord() const { return std::holds_alternative<std::any>(m_value); }
    template <class T>
    bool Holds() const {
        return AsRecord<T>() != nullptr;
    }

    // The text, or "" for any other kind.
    const std::string& AsText() const;
    // Numbers as numbers (a real one truncated), booleans as 0 or 1; otherwise `fallback`.
    int64_t AsInt(int64_t fallback = 0) const;
    double AsNumber(double fallback = 0) const;
    // Booleans as they are, numbers as not 0, the texts "true" and "True"; otherwise `fallback`.
    bool AsBool(bool fallback = false) const;
    // The callback, or an empty one.
    Callback AsCallback() const;
    // The record when it holds a T, else null.
    template <class T>
    const T* AsRecord() const {
        const std::any* a = std::get_if<std::any>(&m_value);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    // Any item written as text: texts as they are, numbers in plain decimal, booleans as
    // "True"/"False", none and callbacks and records as "".
    std::string ToText() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Callback, std::any> m_value;
};

// The ordered items a screen (UILayer::Open) or a sub-scene is opened with. Reading past the
// end answers a none item, so a screen opened with too few items sees empty values.
class ArgumentList {
public:
    ArgumentList() = default;
    ArgumentList(std::initializer_list<Argument> items) : m_items(items) {}
    explicit ArgumentList(std::vector<Argument> items) : m_items(std::move(items)) {}

    size_t Count() const { return m_items.size(); }
    size_t size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    const Argument& operator[](size_t index) const;
    const Argument& At(size_t index) const { return (*this)[index]; }
    ArgumentList& Add(Argument item) {
        m_items.push_back(std::move(item));
        return *this;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Argument> m_items;
};

}  // namespace Kestu
