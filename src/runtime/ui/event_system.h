#pragma once
#include "runtime/template/type_registry.h"
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/ui/pointer_event_data.h"
#include "runtime/ui/pointer_handler.h"
#include "runtime/ui/raycast_result.h"

namespace rt {

// Turns the pointer into events for the canvases' graphics.
// - Down goes to the nearest handler of the top-most ray-cast target under the pointer.
// - Up, click, drag and end-drag go to the object that took the down or the begin-drag, wherever
//   the pointer is by then (a lifted piece is far above the finger and still gets its release).
// - A drag begins once the pointer moved the drag threshold (0.5 cm on this screen) from the
//   press; from then on the press is no click. If something other than the pressed object
//   takes the drag (a scroll view behind a button), the pressed object gets its up at once.
// - Enter and exit follow the top object under the pointer and its ancestors.
class EventSystem : public Behaviour {
public:
    RT_COMPONENT(EventSystem);

    static EventSystem* Current();

    // Pixels the pointer must move before a drag begins.
    int PixelDragThreshold() const;
    void SetPixelDragThreshold(std::optional<int> pixels) { m_pixelDragThreshold = pixels; }
    float DragThresholdCm() const { return m_dragThresholdCm; }
    void SetDragThresholdCm(float cm) { m_dragThresholdCm = cm; }

    // Everything under a screen point (frame pixels, y down), top first.
    void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const;
    // Whether a ray-cast target lies under the current pointer.
    bool IsPointerOverGameObject() const;
    const PointerEventData& Pointer() const { return m_pointer; }

    // Runs this frame's pointer samples (the engine's pointer-event phase).
    void Process();
    // Ends a press or drag in progress without a click (the scene is going away).
    void CancelPointer();

    // The nearest object, from `start` upwards, with an enabled handler of `kind`.
    static GameObject* FindHandlerObject(GameObject* start, PointerEvent kind);
    // Calls `kind` on every enabled handler on the object; false if there was none.
    static bool Execute(GameObject* target, PointerEvent kind, PointerEventData& data);

protected:
    void OnEnable() override;
    void OnDisable() override;

    float m_dragThresholdCm = 0.5f;
    std::optional<int> m_pixelDragThreshold;

private:
    void PointerDown(glm::vec2 pos);
    void PointerMove(glm::vec2 pos);
    void PointerUp(glm::vec2 pos);
    void UpdateHover(GameObject* top);
    GameObject* TopHit(glm::vec2 pos, RaycastResult& hit) const;

    PointerEventData m_pointer;
    mutable std::vector<RaycastResult> m_hits;
};

}  // namespace rt
