#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace rt {

class Scene;

// A node of a scene: a name, an active flag, a transform and a list of components.
// Owned by the engine; destroyed through Object::Destroy (deferred) or DestroyImmediate.
class GameObject : public Object {
public:
    // Created in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);
    ~GameObject() override;

    Transform& transform() const { return *m_transform; }
    Scene* GetScene() const { return m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return m_destroyQueued; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Attaches a component built elsewhere (templates, clones).
    Component* Attach(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, parents before children, siblings in order; this object included.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* c : m_transform->Children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = m_transform.get(); t; t = t->Parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Swaps the plain transform for a subclass (UI rectangles), keeping parent, children and pose.
    template <class T> T* UseTransform() {
        if (auto* t = dynamic_cast<T*>(m_transform.get())) return t;
        auto t = std::make_unique<T>(*this);
        T* raw = t.get();
        SwapTransform(std::move(t));
        return raw;
    }

    // Copies a live object and its children (components through Component::Clone, or the
    // template system's copier when one is installed). The copy is active if the original is.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Keeps a root object alive across scene loads; children cannot persist on their own.
    static void DontDestroyOnLoad(GameObject* object);

    // Internal plumbing for Transform and Engine.
    std::vector<Transform*>& SceneRootList();
    void AdoptScene(Scene* scene);
    void OnHierarchyActiveMaybeChanged(bool wasActive);

protected:
    void RequestDestroy(bool immediate) override;

private:
    GameObject(std::string name, Scene* scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* c : m_transform->Children()) c->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void SwapTransform(std::unique_ptr<Transform> t);
    void UpdateHierarchyActive(bool parentActive);
    void Activate();
    void Deactivate();
    void AwakeAndEnable(Component& c);
    void RemoveComponent(Component* c);  // runs its end callbacks and deletes it

    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyQueued = false;
    size_t m_registryIndex = 0;
    friend class Engine;
    friend class Component;
};

inline Transform& Component::transform() const { return m_gameObject->transform(); }
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace rt
