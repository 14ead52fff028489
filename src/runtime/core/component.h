#pragma once
#include <memory>
#include <string>

#include "runtime/core/object.h"
#include "runtime/core/ref.h"

namespace rt {

class GameObject;
class Transform;

// Something attached to a game object. Plain components only get Awake and OnDestroy; behaviours
// (below) take part in the frame.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // A fresh copy of this component's authored values, for cloning a live object. Components
    // built from templates are copied field by field by the template system instead.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // The class name used in templates and logs.
    virtual std::string TypeName() const;

    bool HasAwoken() const { return m_awoken; }

protected:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    void RequestDestroy(bool immediate) override;

private:
    // Drops the event listeners registered with this component as owner.
    void Disconnect();

    GameObject* m_gameObject = nullptr;
    bool m_awoken = false;
    bool m_destroyQueued = false;
    friend class GameObject;
    friend class Engine;
};

}  // namespace rt
