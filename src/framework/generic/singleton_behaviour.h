#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/generic/instance_slot.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/game_object.h"

namespace Kestu::Generic {

// A manager that lives in one scene and is initialized by the scene controller in ascending
// order of m_initializeOrder:  class UIManager : public SingletonBehaviour<UIManager>.
// The order is read when the object wakes, so set it on an inactive object (as templates do).
template <class T>
class SingletonBehaviour : public rt::Behaviour {
public:
    static T* Instance() { return InstanceSlot<T>::Get(); }
    static bool IsValidInstance() { return InstanceSlot<T>::IsValid(); }
    static void ResetSystem() {
        if (T* t = InstanceSlot<T>::Peek()) static_cast<SingletonBehaviour*>(t)->OnResetSingleton();
    }

    int32_t InitializeOrder() const { return m_initializeOrder; }
    void SetInitializeOrder(int32_t order) { m_initializeOrder = order; }
    // For a manager's template registration, so scenes author the order:
    //     type.Field("m_initializeOrder", UIManager::InitializeOrderField());
    static constexpr int32_t SingletonBehaviour::*InitializeOrderField() { return &SingletonBehaviour::m_initializeOrder; }
    virtual bool IsValidStatus() const { return true; }
    // Whether this object is the registered instance (a duplicate is not).
    bool IsRegisteredInstance() const { return InstanceSlot<T>::Peek() == Self(); }

protected:
    SingletonBehaviour() = default;

    virtual void OnAwakeSingleton() {
        rt::Ref<T> self(Self());
        Scene::RegisterSingleton(
            m_initializeOrder,
            [self] {
                if (T* t = self.Get()) static_cast<SingletonBehaviour*>(t)->OnInitialize();
            },
            this, std::string(T::ClassName()));
    }
    virtual void OnInitialize() = 0;
    virtual void OnResetSingleton() { Log::Trace("Reset singletone - " + gameObject().Name()); }
    virtual void OnDestroySingleton() { Log::Trace("Destroyed singletone - " + gameObject().Name()); }

    // Managers use the singleton handlers instead.
    void Awake() final {
        static_assert(NamedManager<T>, "a manager class needs a static ClassName()");
        static_assert(std::is_base_of_v<SingletonBehaviour<T>, T>);
        if (!InstanceSlot<T>::Claim(Self())) return;
        OnAwakeSingleton();
    }
    // A duplicate never registered, so its end leaves the real instance alone.
    void OnDestroy() final {
        if (!IsRegisteredInstance()) return;
        OnDestroySingleton();
        InstanceSlot<T>::Release(Self());
    }

private:
    T* Self() { return static_cast<T*>(this); }
    const T* Self() const { return static_cast<const T*>(this); }

    int32_t m_initializeOrder = -1;
};

}  // namespace Kestu::Generic
