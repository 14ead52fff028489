/*
 * Ties a fresh copy to its cache through a weak pointer, so copies never keep a cache alive, and
 * leaves it parked, switched off and named like "Spark_0" for index 0.
 */
#include "framework/fx/object_cache_helper.h"

#include <string>

#include "runtime/core/game_object.h"

namespace Kestu::Internal {

void ObjectCacheHelper::Bind(const std::shared_ptr<ObjectCache>& cache, rt::Transform& group,
                             const std::string& templateName, int32_t index) {
    m_cache = cache;
    rt::GameObject& go = gameObject();
    if (go.transform().Parent() != &group) go.transform().SetParent(&group, false);
    go.transform().SetLocalPosition(glm::vec3(0.0f));
    go.SetName(templateName + "_" + std::to_string(index));
    go.SetActive(false);
}

}  // namespace Kestu::Internal
