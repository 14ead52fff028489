#pragma once
#include <memory>

#include "runtime/core/object.h"

namespace rt {

// A weak handle to a scene object or component: answers null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_life = static_cast<const Object*>(target)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return m_life && m_life->object ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

    // Equality by target identity, also after the target died.
    bool operator==(const Ref& o) const { return m_ptr == o.m_ptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::shared_ptr<LifeBlock> m_life;
    T* m_ptr = nullptr;
};

}  // namespace rt
