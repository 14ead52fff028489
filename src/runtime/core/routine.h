#pragma once
#include <coroutine>
#include <memory>
#include <utility>

namespace rt {

class RoutineScheduler;
struct RoutineEntry;

// A routine: work spread over several frames, written as a C++20 coroutine returning Routine.
//   co_await rt::NextFrame{};  co_await rt::Seconds{0.5f};  co_await rt::RealSeconds{1.0f};
//   co_await rt::EndOfFrame{};  co_await OtherRoutine();
// Started by a behaviour (Behaviour::StartRoutine), which owns it: it stops when the behaviour is
// disabled or destroyed.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#ifdef __EMSCRIPTEN__
            // The browser build's compiler makes a handed-back handle a wasm tail call, which its
            // stack switching (sleeps in driven runs) cannot take: the awaiting routine goes on
            // from here instead, one stack frame deeper. Nothing touches this frame afterwards.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) c.resume();
            }
#else
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle GetHandle() const { return m_handle; }

    // Awaiting another routine runs it at once; the awaiting routine goes on when it finishes.
    bool await_ready() const noexcept { return Done(); }
#ifdef __EMSCRIPTEN__
    void await_suspend(std::coroutine_handle<> parent) noexcept {
        m_handle.promise().continuation = parent;
        m_handle.resume();  // may resume the parent before it returns (see FinalAwaiter)
    }
#else
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        m_handle.promise().continuation = parent;
        return m_handle;
    }
#endif
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// The handle a behaviour gets for one started routine, to stop it alone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;

private:
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : m_entry(std::move(e)) {}
    std::weak_ptr<RoutineEntry> m_entry;
    friend class RoutineScheduler;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame };

namespace detail {
// Registers the suspended coroutine with the routine being resumed; false when there is none.
bool SuspendCurrent(WaitKind kind, double seconds, std::coroutine_handle<> h);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const { return detail::SuspendCurrent(WaitKind::NextFrame, 0, h); }
    void await_resume() const noexcept {}
};
// Scaled time: does not advance while the time scale is 0. A wait ends in the first frame at or
// after its deadline; a seconds wait begun in that same frame (on the same clock) counts from the
// deadline, not from the late frame, so waits in a row keep to their designed times.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const {
        return detail::SuspendCurrent(WaitKind::ScaledSeconds, seconds, h);
    }
    void await_resume() const noexcept {}
};
// Unscaled time: goes on while the game is paused.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const {
        return detail::SuspendCurrent(WaitKind::RealSeconds, seconds, h);
    }
    void await_resume() const noexcept {}
};
// After the frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const { return detail::SuspendCurrent(WaitKind::EndOfFrame, 0, h); }
    void await_resume() const noexcept {}
};

}  // namespace rt
