#pragma once
#include <concepts>
#include <string_view>

#include "runtime/core/ref.h"

namespace Kestu::Generic {

// A manager class names itself for log lines, since compiler type names are mangled:
//   static constexpr std::string_view ClassName() { return "Kestu.UI.UIManager"; }
template <class T>
concept NamedManager = requires {
    { T::ClassName() } -> std::convertible_to<std::string_view>;
};

// The log lines every manager slot writes; kept out of the templates.
class InstanceLog {
public:
    static void AlreadyAllocated(std::string_view className);
    static void Missing(std::string_view className);
};

// The one registered instance of a manager class T, held weakly so that a destroyed manager
// counts as missing.
template <class T>
class InstanceSlot {
public:
    // Null after one Fatal line when there is none: callers do not test, so the line says which.
    static T* Get() {
        if (T* t = s_instance.Get()) return t;
        InstanceLog::Missing(T::ClassName());
        return nullptr;
    }
    static T* Peek() { return s_instance.Get(); }
    static bool IsValid() { return s_instance.IsAlive(); }
    // False (and a log line) when a live instance is already registered.
    static bool Claim(T* candidate) {
        if (s_instance.IsAlive()) {
            InstanceLog::AlreadyAllocated(T::ClassName());
            return false;
        }
        s_instance = candidate;
        return true;
    }
    // Only the registered instance may give up the slot.
    static bool Release(const T* candidate) {
        if (!candidate || s_instance.Get() != candidate) return false;
        s_instance.Reset();
        return true;
    }

private:
    static inline rt::Ref<T> s_instance;
};

}  // namespace Kestu::Generic
