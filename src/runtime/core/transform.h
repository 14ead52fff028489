#pragma once
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace rt {

class GameObject;
class RectTransform;

// Position, rotation and scale relative to a parent, with the children in sibling order.
// World values are derived on demand and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local pose.
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy.
    Transform* Parent() const { return m_parent; }
    Transform* Root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // A number from one sequence, taken each time this transform or one above it changes (or
    // is marked changed): what was drawn from it before that sequence reached a mark still
    // holds when this is not above the mark and the world pose is not awaiting recompute.
    uint64_t ChangeSerial() const { return m_changeSerial; }
    bool WorldPending() const { return m_dirty; }
    static uint64_t LastChangeSerial() { return s_changeSerial.load(std::memory_order_relaxed); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // This transform as a UI rectangle, or null; the layout walks every rectangle each time the UI
    // changes, and a cast per node was a tenth of a dragged frame.
    virtual RectTransform* AsRect() { return nullptr; }
    const RectTransform* AsRect() const { return const_cast<Transform*>(this)->AsRect(); }

protected:
    // Called when this transform's own values or an ancestor's changed.
    virtual void OnTransformChanged() {}
    // Called just before the parent changes (UI rectangles tell the canvas they leave), and when
    // it changed (they recompute against the new parent). A plain transform passes both on to its
    // children, so rectangles under it hear of the move too.
    virtual void OnParentChanging();
    virtual void OnParentChanged();
    void MarkDirty();

private:
    void DetachFromParent();
    std::vector<Transform*>& SiblingList();

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable bool m_dirty = true;
    uint64_t m_changeSerial = 0;
    // Scenes are also built on workers: no increment may be lost.
    static inline std::atomic<uint64_t> s_changeSerial{0};

    friend class GameObject;
};

}  // namespace rt
