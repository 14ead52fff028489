#pragma once
#include <cstdint>
#include <memory>

#include "runtime/core/component.h"

namespace Kestu::Internal {

class ObjectCache;

// Marks a pooled copy with the cache it belongs to.
class ObjectCacheHelper : public rt::Component {
public:
    ObjectCacheHelper() = default;
    ObjectCacheHelper(const ObjectCacheHelper&) = delete;
    ObjectCacheHelper& operator=(const ObjectCacheHelper&) = delete;

    // Parks the copy under the group at the local origin, names it after the template and
    // the running index, and switches it off.
    void Bind(const std::shared_ptr<ObjectCache>& cache, rt::Transform& group, const std::string& templateName,
              int32_t index);
    // Null once the cache is gone (its pool manager was destroyed).
    std::shared_ptr<ObjectCache> Cache() const { return m_cache.lock(); }

private:
    std::weak_ptr<ObjectCache> m_cache;
};

}  // namespace Kestu::Internal
