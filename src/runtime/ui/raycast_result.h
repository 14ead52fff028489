#pragma once
#include <glm/vec2.hpp>

namespace rt {

class Canvas;
class GameObject;
class Graphic;

// One thing under a point: the graphic, its object and canvas, and where the point lies.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    glm::vec2 worldPosition{0, 0};
    int sortingOrder = 0;
    int depth = 0;  // draw position within its canvas; higher is on top
};

}  // namespace rt
