/*
 * Routes spawn and return requests to one cache per template and tracks which copies are out. The
 * static calls find the manager, and spawning also creates it when missing; SpawnImpl then picks
 * or builds the cache, prepares a copy and records it as activated. DestroyImpl undoes this, using
 * the helper on the copy to find its cache. Both tables are keyed by address, so each lookup also
 * checks a handle before trusting the entry.
 */
#include "framework/fx/object_pool_manager.h"

#include "framework/core/log.h"
#include "framework/fx/ireusable_object.h"
#include "framework/fx/object_cache_helper.h"
#include "framework/fx/particle_system_player.h"

namespace Kestu {

rt::GameObject* ObjectPoolManager::InstantiateWithPool(rt::GameObject* objectTemplate, const glm::vec3& position,
                                                       std::optional<glm::quat> rotation) {
    if (!objectTemplate) return nullptr;
    // Validity is tested first because Instance writes a Fatal line when the slot is empty.
    ObjectPoolManager* pool = IsValidInstance() ? Instance() : CreateInstance();
    return pool ? pool->SpawnImpl(objectTemplate, position, rotation) : nullptr;
}

rt::GameObject* ObjectPoolManager::InstantiateVfxWithColor(rt::GameObject* objectTemplate, const glm::vec3& position,
                                                          const rt::Color& color) {
    rt::GameObject* copy = InstantiateVfx(objectTemplate, position);
    // PlayWithColor also clears the player's pending play on enable, so the first Update does not
    // start the effect again.
    if (copy)
        if (auto* player = copy->GetComponent<ParticleSystemPlayer>()) player->PlayWithColor(color);
    return copy;
}

void ObjectPoolManager::DestroyWithPool(rt::GameObject* object) {
    if (!IsValidInstance()) return;
    Instance()->DestroyImpl(object);
}

void ObjectPoolManager::DestroyWithPool(rt::Component* component) {
    if (component) DestroyWithPool(&component->gameObject());
}

ObjectPoolManager* ObjectPoolManager::CreateInstance() {
    return rt::GameObject::Create(OBJECT_NAME)->AddComponent<ObjectPoolManager>();
}

void ObjectPoolManager::SetPreInstantiates(const std::vector<rt::GameObject*>& templates) {
    m_preInstantiates.clear();
    for (auto* t : templates) m_preInstantiates.emplace_back(t);
}

Internal::ObjectCache* ObjectPoolManager::FindCache(const rt::GameObject* objectTemplate) const {
    auto it = m_cacheTable.find(objectTemplate);
    // Template gives null once the template is destroyed, so a new object at the same address does
    // not match the old cache.
    if (it == m_cacheTable.end() || it->second->Template() != objectTemplate) return nullptr;
    return it->second.get();
}

void ObjectPoolManager::OnAwakeSingleton() {
    SingletonBehaviour::OnAwakeSingleton();
    // A pool made on first use is not initialized until the next scene's pass, but must work now.
    m_rootTransform = &transform();
}

void ObjectPoolManager::OnInitialize() {
    m_rootTransform = &transform();
    for (auto& ref : m_preInstantiates) {
        // Spawning and returning at once leaves one idle copy per template. The copy goes through
        // a full cycle, including both reuse callbacks and a brief activation. A template listed
        // twice reuses the same copy.
        if (rt::GameObject* t = ref.Get()) DestroyImpl(SpawnImpl(t, glm::vec3(0.0f), std::nullopt));
    }
}

void ObjectPoolManager::OnDestroySingleton() {
    SingletonBehaviour::OnDestroySingleton();
    // Copies that are still handed out are destroyed too. Dropping the table afterwards releases
    // its ownership of the caches, so helpers on surviving objects can find their cache gone.
    for (auto& [key, cache] : m_cacheTable) cache->Clear();
    m_cacheTable.clear();
    m_activatedObjects.clear();
}

rt::GameObject* ObjectPoolManager::SpawnImpl(rt::GameObject* objectTemplate, const glm::vec3& position,
                                             const std::optional<glm::quat>& rotation) {
    if (!objectTemplate) return nullptr;
    auto it = m_cacheTable.find(objectTemplate);
    if (it != m_cacheTable.end() && it->second->Template() != objectTemplate) {
        // The old template died and a new one took its address.
        it->second->Clear();
        m_cacheTable.erase(it);
        it = m_cacheTable.end();
    }
    if (it == m_cacheTable.end())
        it = m_cacheTable.emplace(objectTemplate, Internal::ObjectCache::Create(objectTemplate, m_rootTransform)).first;

    rt::GameObject* copy = it->second->GetAvailableObject();
    if (!copy) return nullptr;
    // The reset runs while a pooled copy is still off, so the component is ready before activation
    // triggers its enable handlers.
    if (auto* reusable = copy->GetComponent<Internal::IReusableObject>()) reusable->OnActiveReusable();
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    if (!copy->ActiveSelf()) copy->SetActive(true);
    // Assignment overwrites an entry left by a dead object at this address, where an insert would
    // keep the stale handle.
    m_activatedObjects[copy] = rt::Ref<rt::GameObject>(copy);
    return copy;
}

// Sorts a returned object into three cases: a tracked copy goes back to its cache, an idle copy is
// left alone with a warning, and anything else is destroyed with an error. The local shared_ptr
// keeps the cache alive while the callbacks run.
void ObjectPoolManager::DestroyImpl(rt::GameObject* object) {
    if (!object) return;
    auto* helper = object->GetComponent<Internal::ObjectCacheHelper>();
    std::shared_ptr<Internal::ObjectCache> cache = helper ? helper->Cache() : nullptr;

    auto it = m_activatedObjects.find(object);
    const bool managed = it != m_activatedObjects.end() && it->second == object;
    // The entry goes before any callback runs, so a nested return of the same object is no longer
    // treated as managed.
    if (it != m_activatedObjects.end()) m_activatedObjects.erase(it);
    if (!managed) {
        // A second return would otherwise destroy a copy that sits in the idle list.
        if (cache && cache->IsIdle(object)) {
            Log::Warning("Already returned to the pool - " + object->Name());
            return;
        }
        Log::Error("Not managed object - " + object->Name());
        rt::Object::Destroy(object);
        return;
    }
    if (auto* reusable = object->GetComponent<Internal::IReusableObject>()) reusable->OnInactiveResuable();
    // Restore refuses a copy that its cache no longer lists as handed out, for instance after
    // Clear; such an object is destroyed instead of leaking into the scene.
    if (!cache || !cache->Restore(object)) {
        Log::Error("Not managed object - " + object->Name());
        rt::Object::Destroy(object);
    }
}

}  // namespace Kestu

// Scenes author the pool with its place in the managers' initialization order.
RT_REGISTER_TYPE(Kestu::ObjectPoolManager, "Kestu.ObjectPoolManager") {
    type.Field("m_initializeOrder", Kestu::ObjectPoolManager::InitializeOrderField());
}
