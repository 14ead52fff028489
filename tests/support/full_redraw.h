#pragma once
// A frame drawn by damage rectangles against the same frame drawn whole.
#include <glm/vec2.hpp>

namespace rt {
class SoftwareRenderer;
}

namespace testing_support {

struct RedrawDifference {
    int pixels = 0;
    glm::ivec2 first{-1, -1};
};

// Where `renderer`'s frame differs from the UI system's draw list of now drawn whole into a new
// single-threaded renderer of the same size, over the main camera's background.
RedrawDifference DifferenceFromFullRedraw(const rt::SoftwareRenderer& renderer);
// The share of the frame the renderer's last frame drew (1 when it drew all of it).
double DrawnShare(const rt::SoftwareRenderer& renderer);

}  // namespace testing_support
