#include "runtime/input/input.h"

#include <algorithm>

#include "runtime/core/application.h"

namespace rt {

namespace {
uint32_t Bit(KeyCode key) { return 1u << static_cast<uint32_t>(key); }
}  // namespace

bool Input::GetKey(KeyCode key) { return (s_keys & Bit(key)) != 0; }
bool Input::GetKeyDown(KeyCode key) { return (s_down & Bit(key)) != 0; }
bool Input::GetKeyUp(KeyCode key) { return (s_up & Bit(key)) != 0; }

bool Input::Primary(int id) { return id == s_primary; }

void Input::FeedPointerDown(int id, glm::vec2 pixels) {
    if (id >= 0) {
        if (std::find(s_touches.begin(), s_touches.end(), id) != s_touches.end()) return;
        if (!s_touches.empty() && !Application::MultiTouchEnabled()) return;  // a second finger is ignored
        s_touches.push_back(id);
    }
    if (s_primary != -2) return;  // another finger or the mouse already drives the pointer
    s_primary = id;
    s_pending.push_back({PointerAction::Down, pixels, id >= 0});
}

void Input::FeedPointerMove(int id, glm::vec2 pixels) {
    if (s_primary == -2 && id == -1) {
        s_pending.push_back({PointerAction::Move, pixels, false});  // hovering mouse
        return;
    }
    if (!Primary(id)) return;
    if (!s_pending.empty() && s_pending.back().action == PointerAction::Move) s_pending.back().position = pixels;
    else s_pending.push_back({PointerAction::Move, pixels, id >= 0});
}

void Input::FeedPointerUp(int id, glm::vec2 pixels) {
    if (id >= 0) s_touches.erase(std::remove(s_touches.begin(), s_touches.end(), id), s_touches.end());
    if (!Primary(id)) return;
    s_primary = -2;
    s_pending.push_back({PointerAction::Up, pixels, id >= 0});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (down) {
        s_pendingDown |= Bit(key);
        s_pendingHeld |= Bit(key);
    } else {
        s_pendingUp |= Bit(key);
        s_pendingHeld &= ~Bit(key);
    }
}

void Input::BeginFrame() {
    s_frame.swap(s_pending);
    s_pending.clear();
    for (const PointerSample& s : s_frame) {
        s_position = s.position;
        if (s.action == PointerAction::Down) s_held = true;
        if (s.action == PointerAction::Up) s_held = false;
    }
    s_down = s_pendingDown;
    s_up = s_pendingUp;
    s_keys = s_pendingHeld | s_pendingDown;  // a key pressed and released in one frame still counts as held once
    s_pendingDown = s_pendingUp = 0;
}

void Input::Reset() {
    s_pending.clear();
    s_frame.clear();
    s_touches.clear();
    s_primary = -2;
    s_position = {0, 0};
    s_held = false;
    s_keys = s_pendingDown = s_pendingUp = s_down = s_up = s_pendingHeld = 0;
}

}  // namespace rt
