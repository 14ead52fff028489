#pragma once
#include <csignal>

namespace rt {

// What the game asks of the platform at start-up and at the end.
class Application {
public:
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    static int VSyncCount() { return s_vSyncCount; }
    static void SetVSyncCount(int count) { s_vSyncCount = count; }
    static bool MultiTouchEnabled() { return s_multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { s_multiTouch = enabled; }

    // Asks the main loop to end after the current frame.
    static void Quit() { s_quitRequested = true; }
    static bool QuitRequested() { return s_quitRequested || s_terminated != 0; }
    static void ResetQuit() {
        s_quitRequested = false;
        s_terminated = 0;
    }
    // SIGTERM, SIGINT and SIGHUP ask the main loop to end (as Quit does) instead of killing the
    // process, so what the player set is written before it goes.
    static void QuitOnTerminationSignals();

    static bool IsFocused() { return s_focused; }
    static void SetFocused(bool focused) { s_focused = focused; }

private:
    static inline int s_targetFrameRate = -1;
    static inline int s_vSyncCount = 1;
    static inline bool s_multiTouch = true;
    static inline bool s_quitRequested = false;
    static inline volatile std::sig_atomic_t s_terminated = 0;
    static inline bool s_focused = true;
};

}  // namespace rt
