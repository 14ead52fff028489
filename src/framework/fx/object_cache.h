#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace Kestu::Internal {

// The copies of one template: idle ones parked off under a group node, and those handed out.
// Grows one copy at a time and never shrinks.
class ObjectCache : public std::enable_shared_from_this<ObjectCache> {
public:
    // Makes the group (named like the template) under parent and the first copy.
    static std::shared_ptr<ObjectCache> Create(rt::GameObject* objectTemplate, rt::Transform* parent);
    ObjectCache(const ObjectCache&) = delete;
    ObjectCache& operator=(const ObjectCache&) = delete;

    // The last idle copy, or a new one when none is idle; null only when copying fails.
    rt::GameObject* GetAvailableObject();
    // Parks a handed-out copy again; false when it is not one of this cache's handed-out copies.
    bool Restore(rt::GameObject* object);
    void Expand(int32_t count);
    // Destroys every copy, handed out or idle.
    void Clear();

    bool IsInvalid() const { return m_usedList.empty(); }
    bool IsIdle(const rt::GameObject* object) const;
    rt::GameObject* Template() const { return m_template.Get(); }
    rt::GameObject* Group() const { return m_group.Get(); }
    size_t UsedCount() const { return m_usedList.size(); }
    size_t AvailableCount() const { return m_availableList.size(); }

private:
    ObjectCache(rt::GameObject* objectTemplate, rt::Transform* parent);

    rt::Ref<rt::GameObject> m_template;
    rt::Ref<rt::GameObject> m_group;
    int32_t m_cacheSize = 1;
    std::vector<rt::Ref<rt::GameObject>> m_usedList;
    std::vector<rt::Ref<rt::GameObject>> m_availableList;
    int32_t m_cacheIndex = 0;
};

}  // namespace Kestu::Internal
