#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Combyx {

// One pointer event as the board sees it: where on the screen, and that point in the world as
// the main camera sees it (worked out by whoever delivers the event).
struct BoardPointerEvent {
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
};

}  // namespace Combyx
