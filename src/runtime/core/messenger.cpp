/*
 * Delivers named events to listeners, each channel holding listeners of one argument type. Adding
 * and broadcasting meet in a shared table of channels, and a second table counts the listeners of
 * each owner. Removal only marks a listener; the entry is erased once no broadcast is running on
 * its channel, so callbacks may add and remove listeners freely. There is no locking, so all calls
 * belong on one thread.
 */
#include "runtime/core/messenger.h"

#include <algorithm>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {
// Starts at 1 because 0 stands for a refused listener. Ids only grow, which RemoveFrom relies on.
Messenger::ListenerId g_nextId = 1;
const std::type_index NO_ARGUMENT = std::type_index(typeid(void));
}  // namespace

// Never destroyed: objects torn down at exit still unregister from it.
Messenger::Table& Messenger::Channels() {
    static Table* table = new Table;
    return *table;
}

// Listeners not yet removed, per owner. An owner without any has no entry, which lets RemoveAllOf
// return without walking the channels.
std::unordered_map<const void*, size_t>& Messenger::Owners() {
    static auto* owners = new std::unordered_map<const void*, size_t>;
    return *owners;
}

// Call exactly once for each listener marked removed: an owner with two goes from 2 to 1, then
// loses its entry.
void Messenger::Forget(const Listener& l) {
    if (!l.owner) return;
    auto it = Owners().find(l.owner);
    if (it != Owners().end() && --it->second == 0) Owners().erase(it);
}

Messenger::ListenerId Messenger::Add(std::string_view name, std::type_index type, std::function<void(const void*)> fn,
                                     const void* owner) {
    auto& table = Channels();
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), Channel{}).first;
    auto& listeners = it->second.listeners;
    if (!listeners.empty()) {
        // One signature per event: a listener of another argument type would never be callable.
        for (auto& l : listeners)
            if (!l->removed && l->type != type) {
                // Removed listeners do not count, so a channel whose listeners have all gone can
                // take another type.
                DebugLog::Error("Attempting to add listener with inconsistent signature for event type " +
                                std::string(name) + ".");
                return 0;
            }
    }
    const ListenerId id = g_nextId++;
    // Held by pointer so that a listener running in Send stays in place when this vector grows.
    listeners.push_back(std::make_unique<Listener>(Listener{id, type, std::move(fn), owner, false}));
    if (owner) ++Owners()[owner];
    return id;
}

Messenger::ListenerId Messenger::AddListener(std::string_view name, std::function<void()> fn, const void* owner) {
    return Add(name, NO_ARGUMENT, [f = std::move(fn)](const void*) { f(); }, owner);
}

// Erasing during a broadcast would shift the indices Send walks and could destroy the function
// being run. The holes flag stays set until then, and the outermost Send clears up.
void Messenger::Compact(Channel& c) {
    if (c.sending > 0 || !c.holes) return;
    c.listeners.erase(std::remove_if(c.listeners.begin(), c.listeners.end(), [](const std::unique_ptr<Listener>& l) { return l->removed; }),
                      c.listeners.end());
    c.holes = false;
}

void Messenger::RemoveListener(ListenerId id) {
    if (id == 0) return;
    for (auto& [name, channel] : Channels())
        for (auto& l : channel.listeners)
            if (l->id == id && !l->removed) {
                l->removed = true;
                Forget(*l);
                channel.holes = true;
                Compact(channel);
                return;
            }
}

// A null owner matches the listeners of that name that were added without one.
void Messenger::RemoveListener(std::string_view name, const void* owner) {
    auto it = Channels().find(name);
    if (it == Channels().end()) return;
    for (auto& l : it->second.listeners)
        if (l->owner == owner && !l->removed) {
            l->removed = true;
            Forget(*l);
            it->second.holes = true;
        }
    Compact(it->second);
}

void Messenger::RemoveAllOf(const void* owner) {
    if (!owner || !Owners().contains(owner)) return;
    // The whole count goes at once, so the loop below does not call Forget.
    Owners().erase(owner);
    for (auto& [name, channel] : Channels()) {
        for (auto& l : channel.listeners)
            if (l->owner == owner && !l->removed) {
                l->removed = true;
                channel.holes = true;
            }
        Compact(channel);
    }
}

// Also works from inside a broadcast: the listeners not yet reached are skipped as removed.
// Channels stay in the table, and ids keep counting.
void Messenger::Cleanup() {
    for (auto& [name, channel] : Channels()) {
        for (auto& l : channel.listeners) l->removed = true;
        channel.holes = true;
        Compact(channel);
    }
    Owners().clear();
}

Messenger::ListenerId Messenger::NextId() { return g_nextId; }

// Together with NextId this undoes a stretch of registrations: with 8 noted beforehand, listeners
// 8 and 9 go and 7 stays.
void Messenger::RemoveFrom(ListenerId first) {
    for (auto& [name, channel] : Channels()) {
        for (auto& l : channel.listeners)
            if (l->id >= first && !l->removed) {
                l->removed = true;
                Forget(*l);
                channel.holes = true;
            }
        Compact(channel);
    }
}

size_t Messenger::ListenerCount(std::string_view name) {
    auto it = Channels().find(name);
    if (it == Channels().end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.listeners.begin(), it->second.listeners.end(),
                                             [](const std::unique_ptr<Listener>& l) { return !l->removed; }));
}

void Messenger::Broadcast(std::string_view name, Mode mode) { Send(name, NO_ARGUMENT, nullptr, mode); }

void Messenger::Send(std::string_view name, std::type_index type, const void* arg, Mode mode) {
    auto it = Channels().find(name);
    Channel* c = it == Channels().end() ? nullptr : &it->second;
    bool any = false;
    if (c) {
        // A count rather than a flag, since a listener may broadcast the same event again: 2 falls
        // to 1 without erasing, and only 0 lets Compact work.
        ++c->sending;
        // Listeners added while sending wait for the next broadcast.
        const size_t n = c->listeners.size();
        for (size_t i = 0; i < n; ++i) {
            Listener& l = *c->listeners[i];
            // Covers a listener removed by an earlier one in this same broadcast.
            if (l.removed) continue;
            if (l.type != type) {
                DebugLog::Error("Broadcasting message " + std::string(name) +
                                " with a signature its listeners do not take.");
                break;
            }
            any = true;
            l.fn(arg);
        }
        --c->sending;
        Compact(*c);
    }
    // Only listeners actually called count, so a mismatch at the first one logs this error as well
    // in Required mode.
    if (!any && mode == Mode::Required)
        DebugLog::Error("Broadcasting message " + std::string(name) + " but no listener found.");
}

}  // namespace rt
