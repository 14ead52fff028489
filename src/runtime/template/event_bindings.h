#pragma once
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/ref.h"

namespace rt {

class Component;
struct OperationInfo;

// The one argument a bindable operation may take.
enum class ArgumentKind { None, Bool, Int, Float, String };
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

// One authored call: an operation of a component, with its argument. Without an authored
// argument, an operation that takes one receives the event's own value (a toggle's state, a
// slider's value).
struct Binding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    Argument argument;
};

// What a button click, toggle change or slider change calls, as written in a template.
// A field of this type on a component is filled from the template and remapped by copies.
class EventBindings {
public:
    void Invoke() const { Invoke(Argument{}); }
    // `value` is the event's value, passed to operations authored without an argument.
    void Invoke(const Argument& value) const;

    void Add(Binding binding) { m_bindings.push_back(std::move(binding)); }
    void Clear() { m_bindings.clear(); }
    const std::vector<Binding>& Items() const { return m_bindings; }
    std::vector<Binding>& Items() { return m_bindings; }
    bool Empty() const { return m_bindings.empty(); }

private:
    std::vector<Binding> m_bindings;
};

}  // namespace rt
