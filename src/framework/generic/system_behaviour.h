#pragma once
#include <functional>
#include <type_traits>

#include "framework/generic/instance_slot.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/game_object.h"

namespace Kestu::Generic {

// A manager that survives every scene change and is initialized explicitly, in the start-up
// scene's fixed order:  class SoundManager : public SystemBehaviour<SoundManager>.
template <class T>
class SystemBehaviour : public rt::Behaviour {
public:
    static T* Instance() { return InstanceSlot<T>::Get(); }
    static bool IsValidInstance() { return InstanceSlot<T>::IsValid(); }
    static void ResetSystem() {
        if (T* t = InstanceSlot<T>::Peek()) static_cast<SystemBehaviour*>(t)->OnResetSingleton();
    }

    virtual bool IsValidStatus() const { return true; }
    // Reports through the callback whether the manager is ready; it may answer later.
    virtual void Initialize(std::function<void(bool)> callback) = 0;
    bool IsRegisteredInstance() const { return InstanceSlot<T>::Peek() == Self(); }

protected:
    SystemBehaviour() = default;

    // Only a root object can outlive its scene; a manager placed under another object stays.
    virtual void OnAwakeSingleton() {
        if (!transform().Parent()) rt::GameObject::DontDestroyOnLoad(&gameObject());
    }
    virtual void OnResetSingleton() {}
    virtual void OnDestroySingleton() {}

    void Awake() final {
        static_assert(NamedManager<T>, "a manager class needs a static ClassName()");
        static_assert(std::is_base_of_v<SystemBehaviour<T>, T>);
        if (!InstanceSlot<T>::Claim(Self())) return;
        OnAwakeSingleton();
    }
    void OnDestroy() final {
        if (!IsRegisteredInstance()) return;
        OnDestroySingleton();
        InstanceSlot<T>::Release(Self());
    }

private:
    T* Self() { return static_cast<T*>(this); }
    const T* Self() const { return static_cast<const T*>(this); }
};

}  // namespace Kestu::Generic
