#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace rt {

// A list of listeners a control calls (a button's click, a toggle's change). Listeners added
// while it runs are called from the next time on; removing one while it runs is safe.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        m_listeners.push_back({++m_nextId, std::move(fn)});
        return m_nextId;
    }
    void RemoveListener(int id) {
        for (auto& l : m_listeners)
            if (l.id == id) l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : m_listeners) l.fn = nullptr;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : m_listeners) n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n && i < m_listeners.size(); ++i) {
            auto fn = m_listeners[i].fn;  // a listener may clear itself
            if (fn) fn(args...);
        }
        std::erase_if(m_listeners, [](const Entry& e) { return !e.fn; });
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

}  // namespace rt
