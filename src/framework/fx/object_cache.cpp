/*
 * Keeps the copies of one template in two lists, idle and handed out, and moves a copy between
 * them as it is taken and given back. Create builds the group and the first copy;
 * GetAvailableObject takes from the back of the idle list and expands only when that is empty.
 * Copies leave here still switched off, so the caller places and activates them.
 */
#include "framework/fx/object_cache.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/fx/object_cache_helper.h"

namespace Kestu::Internal {

std::shared_ptr<ObjectCache> ObjectCache::Create(rt::GameObject* objectTemplate, rt::Transform* parent) {
    std::shared_ptr<ObjectCache> cache(new ObjectCache(objectTemplate, parent));
    // Expand calls shared_from_this, which needs an owning shared_ptr, so the first copy is made
    // here and not in the constructor.
    cache->Expand(cache->m_cacheSize);
    return cache;
}

ObjectCache::ObjectCache(rt::GameObject* objectTemplate, rt::Transform* parent) : m_template(objectTemplate) {
    m_group = rt::GameObject::Create(objectTemplate ? objectTemplate->Name() : std::string("(none)"), parent);
}

void ObjectCache::Expand(int32_t count) {
    rt::GameObject* tmpl = m_template.Get();
    rt::GameObject* group = m_group.Get();
    if (!tmpl || !group) {
        Log::Error("Pool cannot grow: its template or group is gone.");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        rt::GameObject* copy = rt::GameObject::Instantiate(*tmpl, &group->transform());
        if (!copy) {
            Log::Error("Pool could not copy template - " + tmpl->Name());
            return;
        }
        // The index keeps counting across calls, so copies of one cache never share a name suffix.
        copy->AddComponent<ObjectCacheHelper>()->Bind(shared_from_this(), group->transform(), tmpl->Name(),
                                                      m_cacheIndex++);
        m_availableList.emplace_back(copy);
    }
}

rt::GameObject* ObjectCache::GetAvailableObject() {
    // Copies destroyed from outside while idle are dropped, not handed out.
    while (!m_availableList.empty() && !m_availableList.back()) m_availableList.pop_back();
    if (m_availableList.empty()) Expand(m_cacheSize);
    if (m_availableList.empty()) return nullptr;
    rt::GameObject* copy = m_availableList.back().Get();
    m_usedList.push_back(std::move(m_availableList.back()));
    m_availableList.pop_back();
    return copy;
}

bool ObjectCache::Restore(rt::GameObject* object) {
    // Most returns are of recent hand-outs, so search from the back.
    auto it = std::find_if(m_usedList.rbegin(), m_usedList.rend(),
                           [object](const rt::Ref<rt::GameObject>& r) { return r == object; });
    if (!object || it == m_usedList.rend()) return false;
    // Swapping with the last entry makes the removal cheap; the order of the used list is not
    // kept.
    std::swap(*it, m_usedList.back());
    m_usedList.pop_back();
    // The copy is in neither list while it switches off, so code run by that cannot be handed this
    // same copy.
    object->SetActive(false);
    m_availableList.emplace_back(object);
    if (rt::GameObject* group = m_group.Get()) {
        rt::Transform& t = object->transform();
        if (t.Parent() != &group->transform()) t.SetParent(&group->transform(), false);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return true;
}

bool ObjectCache::IsIdle(const rt::GameObject* object) const {
    return object && std::any_of(m_availableList.begin(), m_availableList.end(),
                                 [object](const rt::Ref<rt::GameObject>& r) { return r.Get() == object; });
}

// The group node stays; only the copies are destroyed, and dead handles are skipped.
void ObjectCache::Clear() {
    for (auto* list : {&m_usedList, &m_availableList}) {
        for (auto& r : *list)
            if (rt::GameObject* go = r.Get()) rt::Object::Destroy(go);
        list->clear();
    }
}

}  // namespace Kestu::Internal
