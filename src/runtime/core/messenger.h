#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {

// The named-event broadcaster. Listeners register by event name, without an argument or with one
// typed argument. A required broadcast with no listener logs
// "Broadcasting message {name} but no listener found."; an optional one stays silent.
// A listener registered with a component as its owner is removed when that component is
// destroyed; a listener removed during a broadcast is not called by it any more.
class Messenger {
public:
    enum class Mode { Required, Optional };
    using ListenerId = unsigned long long;

    static ListenerId AddListener(std::string_view name, std::function<void()> fn, const void* owner = nullptr);
    template <class T>
    static ListenerId AddListener(std::string_view name, std::function<void(T)> fn, const void* owner = nullptr) {
        return Add(name, std::type_index(typeid(T)),
                   [f = std::move(fn)](const void* arg) { f(*static_cast<const T*>(arg)); }, owner);
    }
    static void RemoveListener(ListenerId id);
    // Every listener of `name` registered with this owner.
    static void RemoveListener(std::string_view name, const void* owner);
    // Components call this when they are destroyed, so a listener never outlives its owner.
    static void RemoveAllOf(const void* owner);
    static void Cleanup();
    // Ids grow with each registration: everything added after NextId() answered `first` can be
    // dropped at once (a scope that must leave the broadcaster as it found it).
    static ListenerId NextId();
    static void RemoveFrom(ListenerId first);

    static void Broadcast(std::string_view name, Mode mode = Mode::Required);
    template <class T>
    static void Broadcast(std::string_view name, const T& arg, Mode mode = Mode::Required) {
        Send(name, std::type_index(typeid(T)), &arg, mode);
    }
    static size_t ListenerCount(std::string_view name);

private:
    struct Listener {
        ListenerId id;
        std::type_index type;
        std::function<void(const void*)> fn;
        const void* owner;
        bool removed;
    };
    struct Channel {
        std::vector<std::unique_ptr<Listener>> listeners;  // stable while a call adds more
        int sending = 0;
        bool holes = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, Channel, Hash, std::equal_to<>>;

    static ListenerId Add(std::string_view name, std::type_index type, std::function<void(const void*)> fn,
                          const void* owner);
    static void Send(std::string_view name, std::type_index type, const void* arg, Mode mode);
    static void Compact(Channel& c);
    static Table& Channels();
    // Live listeners per owner, so destroying an object that never listened costs one lookup.
    static std::unordered_map<const void*, size_t>& Owners();
    static void Forget(const Listener& l);
};

}  // namespace rt
