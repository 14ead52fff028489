#pragma once
#include <glm/vec2.hpp>

#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/render/camera.h"
#include "runtime/ui/raycast_result.h"

namespace rt {

// The one pointer's state as handlers see it. Positions are frame pixels (origin top left,
// y down); `camera` is the view of the canvas the press landed on, for turning them into world
// points (a lifted piece follows WorldPosition() plus its lift).
struct PointerEventData {
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    glm::vec2 delta{0, 0};
    Camera camera;

    // The object whose handler took the down, the object the ray hit at the press, the object
    // dragging, and the top object under the pointer now.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler may clear this in OnInitializePotentialDrag to drag from the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    glm::vec2 WorldPosition() const { return camera.ScreenToWorld(position); }
    glm::vec2 PressWorldPosition() const { return camera.ScreenToWorld(pressPosition); }
};

}  // namespace rt
