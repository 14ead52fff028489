/*
 * Shares numbered tasks between the caller and threads that sleep between rounds. Run publishes a
 * round under the mutex, then all of them claim indices from one atomic counter. The round's state
 * is shared, so calls to Run must not overlap.
 */
#include "runtime/render/render_workers.h"

namespace rt {

RenderWorkers::RenderWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { Work(); });
}

RenderWorkers::~RenderWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void RenderWorkers::Drain() {
    for (int i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) (*m_task)(i);
}

void RenderWorkers::Run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (m_threads.empty() || count == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_next.store(0);
        // Counts each helper, even one that finds no index left, so none can still be using the
        // caller's task after Run returns.
        m_busy = int(m_threads.size());
        ++m_round;
    }
    m_wake.notify_all();
    Drain();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_task = nullptr;
}

void RenderWorkers::Work() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Comparing rounds catches a wake-up sent before this wait began.
            m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit) return;
            seen = m_round;
        }
        Drain();
        std::lock_guard lock(m_mutex);
        if (--m_busy == 0) m_done.notify_one();
    }
}

}  // namespace rt
