/*
 * Collects platform events between frames and turns them into one steady state per frame. The Feed
 * methods write only to the pending samples and key sets, apart from the touch list and the
 * pointer's driver, which change at once. BeginFrame then moves the pending data into what the
 * getters read, so it has to run once per frame before anything asks.
 */
#include "runtime/input/input.h"

#include <algorithm>

#include "runtime/core/application.h"

namespace rt {

namespace {
size_t Bit(KeyCode key) { return static_cast<size_t>(key); }
// Guards the bitsets, whose test and set throw on a position out of range; Count itself is
// refused.
bool Valid(KeyCode key) { return key >= KeyCode::Escape && key < KeyCode::Count; }
}  // namespace

bool Input::GetKey(KeyCode key) { return Valid(key) && s_keys.test(Bit(key)); }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && s_down.test(Bit(key)); }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && s_up.test(Bit(key)); }

bool Input::GetModifier(KeyModifier modifier) {
    switch (modifier) {
        case KeyModifier::Shift: return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
        case KeyModifier::Control: return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
        case KeyModifier::Alt: return GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt);
        case KeyModifier::Command: return GetKey(KeyCode::LeftCommand) || GetKey(KeyCode::RightCommand);
    }
    return false;
}

bool Input::GetShortcutDown(KeyCode key) {
    return GetKeyDown(key) && (GetModifier(KeyModifier::Control) || GetModifier(KeyModifier::Command)) &&
           !GetModifier(KeyModifier::Alt);
}

bool Input::Primary(int id) { return id == s_primary; }

void Input::FeedPointerDown(int id, glm::vec2 pixels) {
    if (id >= 0) {
        // A repeated down for a finger already listed would otherwise count it twice.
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
    // Only moves in a row are merged, so a down or up keeps its place: Down, Move, Move becomes
    // Down and one Move at the last position.
    if (!s_pending.empty() && s_pending.back().action == PointerAction::Move) s_pending.back().position = pixels;
    else s_pending.push_back({PointerAction::Move, pixels, id >= 0});
}

void Input::FeedPointerUp(int id, glm::vec2 pixels) {
    if (id >= 0) s_touches.erase(std::remove(s_touches.begin(), s_touches.end(), id), s_touches.end());
    if (!Primary(id)) return;
    // A finger still down does not take over: its moves are dropped, and the pointer waits for a
    // new down.
    s_primary = -2;
    s_pending.push_back({PointerAction::Up, pixels, id >= 0});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (!Valid(key)) return;
    if (down) {
        s_pendingDown.set(Bit(key));
        s_pendingHeld.set(Bit(key));
    } else {
        s_pendingUp.set(Bit(key));
        s_pendingHeld.reset(Bit(key));
    }
}

void Input::BeginFrame() {
    // The swap lets both vectors keep their storage from frame to frame.
    s_frame.swap(s_pending);
    s_pending.clear();
    for (const PointerSample& s : s_frame) {
        s_position = s.position;
        // After a tap within one frame this ends up false, so only the samples show the press.
        if (s.action == PointerAction::Down) s_held = true;
        if (s.action == PointerAction::Up) s_held = false;
    }
    s_down = s_pendingDown;
    s_up = s_pendingUp;
    s_keys = s_pendingHeld | s_pendingDown;  // a key pressed and released in one frame still counts as held once
    // s_pendingHeld is not cleared here: a key stays held, without new events, until its up is
    // fed.
    s_pendingDown.reset();
    s_pendingUp.reset();
}

void Input::Reset() {
    s_pending.clear();
    s_frame.clear();
    s_touches.clear();
    s_primary = -2;
    s_position = {0, 0};
    s_held = false;
    for (Keys* k : {&s_keys, &s_pendingDown, &s_pendingUp, &s_down, &s_up, &s_pendingHeld}) k->reset();
}

}  // namespace rt
