#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace Combyx {

// One piece of work off the main thread, so a long search never holds up a frame: it runs on its
// own copies, can be asked to stop, and its result is taken back on the main thread by polling
// once a frame. The worker touches nothing but its own state; the only thing shared is the
// result, published once through an atomic flag, so no lock is needed.
template <class T>
class BackgroundJob {
public:
    using Work = std::function<T(const std::atomic<bool>& stop)>;

    BackgroundJob() = default;
    ~BackgroundJob() { Cancel(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Ends any job under way (its result is dropped) and starts this one.
    void Start(Work work) {
        Cancel();
        m_state = std::make_shared<State>();
        m_thread = std::thread([state = m_state, work = std::move(work)] {
            state->result.emplace(work(state->stop));
            state->done.store(true, std::memory_order_release);
        });
    }
    bool Running() const { return m_thread.joinable(); }
    // Asks the worker to stop soon; its result still comes through Poll().
    void RequestStop() {
        if (m_state) m_state->stop.store(true, std::memory_order_relaxed);
    }
    // Takes the result once the worker is done, exactly once; answers false before.
    bool Poll(T& out) {
        if (!m_thread.joinable() || !m_state->done.load(std::memory_order_acquire)) return false;
        m_thread.join();
        out = std::move(*m_state->result);
        m_state.reset();
        return true;
    }
    // Stops the worker and waits for it; its result is dropped.
    void Cancel() {
        if (!m_thread.joinable()) return;
        RequestStop();
        m_thread.join();
        m_state.reset();
    }

private:
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::optional<T> result;
    };
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace Combyx
