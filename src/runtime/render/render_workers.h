#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// A small pool of threads kept for the life of a renderer, so drawing a frame in bands starts no
// thread. Run() hands out task indices to the workers and the calling thread alike and returns
// once every task has finished.
class RenderWorkers {
public:
    // `helpers` threads besides the caller's.
    explicit RenderWorkers(int helpers);
    ~RenderWorkers();
    RenderWorkers(const RenderWorkers&) = delete;
    RenderWorkers& operator=(const RenderWorkers&) = delete;

    int Threads() const { return int(m_threads.size()) + 1; }
    // task(i) for every i in [0, count); tasks must not throw.
    void Run(int count, const std::function<void(int)>& task);

private:
    void Work();
    void Drain();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    std::atomic<int> m_next{0};
    int m_busy = 0;
    uint64_t m_round = 0;
    bool m_quit = false;
};

}  // namespace rt
