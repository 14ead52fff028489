#pragma once
#include <cstdint>

namespace rt {

struct PointerEventData;

// Which pointer events a handler takes (a bit set), so the event system can find the nearest
// object that handles one kind.
enum class PointerEvent : uint32_t {
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    InitializePotentialDrag = 1u << 3,
    BeginDrag = 1u << 4,
    Drag = 1u << 5,
    EndDrag = 1u << 6,
    Enter = 1u << 7,
    Exit = 1u << 8,
};
constexpr uint32_t operator|(PointerEvent a, PointerEvent b) { return uint32_t(a) | uint32_t(b); }
constexpr uint32_t operator|(uint32_t a, PointerEvent b) { return a | uint32_t(b); }

// Mixed into a component that takes pointer events. A component only hears the events it names
// in HandledPointerEvents(), and only while it is active and enabled.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual uint32_t HandledPointerEvents() const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}

    bool Handles(PointerEvent e) const { return (HandledPointerEvents() & uint32_t(e)) != 0; }
};

}  // namespace rt
