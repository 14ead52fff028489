/*
 * Clones an opacity group by copying its factor into a new component.
 */
#include "game/board/opacity_group.h"

namespace Combyx {

std::unique_ptr<rt::Component> OpacityGroup::Clone() const {
    auto c = std::make_unique<OpacityGroup>();
    c->m_alpha = m_alpha;
    return c;
}

}  // namespace Combyx
