/*
 * Runs a list of authored calls against their target components when an event fires. For each call
 * the argument is chosen, either the authored one or the event's value, then converted to the kind
 * the operation declares, and the operation is invoked. A call that cannot be made is skipped and
 * the rest still run.
 */
#include "runtime/template/event_bindings.h"

#include "runtime/core/component.h"
#include "runtime/core/debug_log.h"
#include "runtime/template/type_registry.h"

namespace rt {

namespace {

// The argument in the form the operation takes; numbers convert between int and float.
std::optional<Argument> Fit(ArgumentKind kind, const Argument& a) {
    // The float 2.7 becomes the int 2 (cut toward zero) and the int 3 becomes 3.0. Bools and
    // strings are not converted, and an operation without an argument accepts and drops whatever
    // is given.
    switch (kind) {
    case ArgumentKind::None: return Argument{};
    case ArgumentKind::Bool:
        if (auto* b = std::get_if<bool>(&a)) return Argument{*b};
        break;
    case ArgumentKind::Int:
        if (auto* i = std::get_if<int>(&a)) return Argument{*i};
        if (auto* f = std::get_if<float>(&a)) return Argument{static_cast<int>(*f)};
        break;
    case ArgumentKind::Float:
        if (auto* f = std::get_if<float>(&a)) return Argument{*f};
        if (auto* i = std::get_if<int>(&a)) return Argument{static_cast<float>(*i)};
        break;
    case ArgumentKind::String:
        if (auto* s = std::get_if<std::string>(&a)) return Argument{*s};
        break;
    }
    return std::nullopt;
}

}  // namespace

void EventBindings::Invoke(const Argument& value) const {
    // A call may change these bindings (a screen closing itself); run over a snapshot.
    const std::vector<Binding> calls = m_bindings;
    for (const Binding& b : calls) {
        // Looked up right before its own call, since an earlier call in the list may have affected
        // the target.
        Component* target = b.target.Get();
        if (!target || !b.operation) continue;
        const Argument& given = std::holds_alternative<std::monostate>(b.argument) ? value : b.argument;
        auto arg = Fit(b.operation->argument, given);
        if (!arg) {
            DebugLog::Warning("Binding to " + target->TypeName() + "." + b.operation->name +
                              " not called: the event's value does not fit its argument.");
            continue;
        }
        b.operation->invoke(*target, *arg);
    }
}

}  // namespace rt
