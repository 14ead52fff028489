/*
 * Builds a fresh list of a scene's root objects, in root order, from its stored transforms.
 */
#include "runtime/core/scene.h"

#include "runtime/core/transform.h"

namespace rt {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (auto* t : m_roots) out.push_back(&t->gameObject());
    return out;
}

}  // namespace rt
