/*
 * Copies a picture's fields into a new component; a field added to BoardImage keeps its default in
 * clones unless copied here.
 */
#include "game/board/board_image.h"

namespace Combyx {

std::unique_ptr<rt::Component> BoardImage::Clone() const {
    auto c = std::make_unique<BoardImage>();
    c->m_sprite = m_sprite;
    c->m_color = m_color;
    c->m_size = m_size;
    c->m_pivot = m_pivot;
    c->m_sliceBorder = m_sliceBorder;
    c->m_raycastTarget = m_raycastTarget;
    return c;
}

}  // namespace Combyx
