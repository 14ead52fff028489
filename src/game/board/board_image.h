#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "runtime/core/behaviour.h"

namespace Combyx {

// A picture on the board: a sprite by resource path, tinted by a colour, of a size in the
// board's local units, centred on its object. This is what tiles, guides and the finger draw
// until they sit on the UI toolkit's images; `m_raycastTarget` false marks display-only art
// that touches pass through.
class BoardImage : public rt::Behaviour {
public:
    std::string m_sprite;               // e.g. "Art/Board/tile"
    glm::vec4 m_color{1, 1, 1, 1};      // straight alpha
    glm::vec2 m_size{84.0f, 72.744f};
    // Which point of the picture sits on the object's origin; (0.5, 0.5) is the centre, y up.
    glm::vec2 m_pivot{0.5f, 0.5f};
    // Nine-slice border in the picture's own pixels (0: drawn whole, stretched).
    float m_sliceBorder = 0.0f;
    bool m_raycastTarget = true;

    std::unique_ptr<rt::Component> Clone() const override;
    std::string TypeName() const override { return "Combyx.BoardImage"; }
};

}  // namespace Combyx
