#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace rt {

enum class KeyCode {
    Escape, Return, Space, Backspace, Left, Right, Up, Down, Tab, Delete, Home, End, PageUp, PageDown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
    Count  // not a key: the number of them
};

// Either key of a pair held (Command is the Apple or Windows key).
enum class KeyModifier { Shift, Control, Alt, Command };

enum class PointerAction { Down, Move, Up };

// One change of the pointer within a frame, in frame pixels (origin top left, y down).
struct PointerSample {
    PointerAction action = PointerAction::Move;
    glm::vec2 position{0, 0};
    bool touch = false;  // a finger rather than the mouse (nothing hovers after it lifts)
};

// The frame's input. The platform feeds events as they arrive; at the start of each frame they
// become that frame's state. Mouse and the first finger are one pointer; further fingers are
// counted (when multi-touch is on) but do not move the pointer. Escape is the back key.
class Input {
public:
    // State of the current frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetModifier(KeyModifier modifier);
    // `key` went down this frame with Control (or Command, as on a Mac) held and Alt not: Ctrl+S.
    static bool GetShortcutDown(KeyCode key);
    static glm::vec2 PointerPosition() { return s_position; }
    static bool PointerHeld() { return s_held; }
    // Every down, move and up of the pointer this frame, in order (a quick tap is a down and an
    // up in the same frame).
    static const std::vector<PointerSample>& PointerSamples() { return s_frame; }
    static int TouchCount() { return static_cast<int>(s_touches.size()); }

    // Feeding, from the platform or tests. `id` -1 is the mouse, 0 and up are fingers.
    static void FeedPointerDown(int id, glm::vec2 pixels);
    static void FeedPointerMove(int id, glm::vec2 pixels);
    static void FeedPointerUp(int id, glm::vec2 pixels);
    static void FeedKey(KeyCode key, bool down);

    // Turns what was fed since the last call into this frame's state (the engine's Input phase).
    static void BeginFrame();
    static void Reset();

private:
    static bool Primary(int id);

    static inline std::vector<PointerSample> s_pending, s_frame;
    static inline std::vector<int> s_touches;  // fingers down, primary first
    static inline int s_primary = -2;          // the id driving the pointer; -2 none
    static inline glm::vec2 s_position{0, 0};
    static inline bool s_held = false;
    using Keys = std::bitset<static_cast<size_t>(KeyCode::Count)>;
    static inline Keys s_keys, s_pendingDown, s_pendingUp, s_down, s_up, s_pendingHeld;
};

}  // namespace rt
