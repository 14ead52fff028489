#pragma once
#include <cstdint>

namespace rt {
class Transform;
}

namespace Combyx {

class PlayBoard;

// Builds the play board object with its anchors, templates, finger and tutorial overlay: the
// board's scene content, made in code until it is authored as a template.
//
// World scale: the board's local units are reference pixels, 100 to a world unit. The field is
// centred 1.8 units above the root, the tray 5.4 units below it.
class PlayBoardFactory {
public:
    static constexpr float FIELD_Y = 180.0f;
    static constexpr float TRAY_Y = -540.0f;
    static constexpr int32_t TUTORIAL_STEPS = 2;

    static PlayBoard* Create(rt::Transform* parent = nullptr);
};

}  // namespace Combyx
