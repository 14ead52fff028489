#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/fx/object_cache.h"
#include "framework/generic/singleton_behaviour.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Hands out copies of templates and takes them back, so that boards and effects reuse scene
// objects instead of making and destroying them. One cache per template.
class ObjectPoolManager : public Generic::SingletonBehaviour<ObjectPoolManager> {
public:
    RT_COMPONENT(ObjectPoolManager);
    static constexpr std::string_view ClassName() { return "Kestu.ObjectPoolManager"; }
    static constexpr const char* OBJECT_NAME = "ObjectPoolManager";

    ObjectPoolManager() = default;
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    // A copy of the template, placed and switched on; the manager is made if the scene has none.
    static rt::GameObject* InstantiateWithPool(rt::GameObject* objectTemplate, const glm::vec3& position = glm::vec3(0.0f),
                                               std::optional<glm::quat> rotation = std::nullopt);
    // The copy's component of type T.
    template <class T>
    static T* InstantiateWithPool(rt::GameObject* objectTemplate, const glm::vec3& position = glm::vec3(0.0f),
                                  std::optional<glm::quat> rotation = std::nullopt) {
        rt::GameObject* copy = InstantiateWithPool(objectTemplate, position, rotation);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // The template given as its component of type T.
    template <class T>
        requires std::is_base_of_v<rt::Component, T>
    static T* InstantiateWithPool(T* templateComponent, const glm::vec3& position = glm::vec3(0.0f),
                                  std::optional<glm::quat> rotation = std::nullopt) {
        if (!templateComponent) return nullptr;
        return InstantiateWithPool<T>(&templateComponent->gameObject(), position, rotation);
    }
    static rt::GameObject* InstantiateVfx(rt::GameObject* objectTemplate, const glm::vec3& position) {
        return InstantiateWithPool(objectTemplate, position);
    }
    // The copy's particle player plays with `color` (once, even when it plays on enable).
    static rt::GameObject* InstantiateVfxWithColor(rt::GameObject* objectTemplate, const glm::vec3& position,
                                                   const rt::Color& color);
    // Nothing when there is no pool manager.
    static void DestroyWithPool(rt::GameObject* object);
    static void DestroyWithPool(rt::Component* component);
    static ObjectPoolManager* CreateInstance();

    // Templates warmed up (one idle copy each) when the manager initializes; set before it wakes.
    void SetPreInstantiates(const std::vector<rt::GameObject*>& templates);

    rt::Transform* RootTransform() const { return m_rootTransform; }
    size_t ActivatedCount() const { return m_activatedObjects.size(); }
    Internal::ObjectCache* FindCache(const rt::GameObject* objectTemplate) const;

protected:
    void OnAwakeSingleton() override;
    void OnInitialize() override;
    void OnDestroySingleton() override;

private:
    rt::GameObject* SpawnImpl(rt::GameObject* objectTemplate, const glm::vec3& position,
                              const std::optional<glm::quat>& rotation);
    void DestroyImpl(rt::GameObject* object);

    std::vector<rt::Ref<rt::GameObject>> m_preInstantiates;
    rt::Transform* m_rootTransform = nullptr;
    // Keyed by address; the handle tells a live entry from a stale one at a reused address.
    std::unordered_map<const rt::GameObject*, rt::Ref<rt::GameObject>> m_activatedObjects;
    std::unordered_map<const rt::GameObject*, std::shared_ptr<Internal::ObjectCache>> m_cacheTable;
};

}  // namespace Kestu
