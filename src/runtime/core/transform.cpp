/*
 * Keeps a tree of local poses and works out world values from it when asked. Local setters store a
 * value and call MarkDirty, which flags the subtree; LocalToWorld rebuilds a flagged matrix from
 * the parent's and clears the flag. World setters convert into the parent's space and then use the
 * local ones. A node without a parent sits in its scene's root list, and SiblingList hides that
 * difference from the code that reorders and reparents.
 */
#include "runtime/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "runtime/core/game_object.h"

namespace rt {

Transform::~Transform() = default;

void Transform::OnParentChanging() {
    for (auto* c : m_children) c->OnParentChanging();
}
void Transform::OnParentChanged() {
    for (auto* c : m_children) c->OnParentChanged();
}

void Transform::MarkDirty() {
    // fetch_add returns the old value, so the 1 makes this the sequence's newest number: from 41
    // the stamp is 42. It is taken even when the node is already dirty.
    m_changeSerial = s_changeSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    // A node's matrix is rebuilt only after its parent's, so below a dirty node everything is
    // dirty already and the walk can stop here.
    if (!m_dirty) {
        m_dirty = true;
        for (auto* c : m_children) c->MarkDirty();
    }
    OnTransformChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    m_localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(m_localRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

const glm::mat4& Transform::LocalToWorld() const {
    if (m_dirty) {
        // Read from the right: scale, then rotate, then translate. With scale 2, a quarter turn
        // about z and position (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and then
        // (5,2,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }
// Multiplied up the parent chain on each call, not cached; the matrix would not do, as scale is
// mixed into it.
glm::quat Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}
// A product per axis, which cannot express the skew of a rotated child under an unevenly scaled
// parent.
glm::vec3 Transform::LossyScale() const {
    return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}
void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}
void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * world : world);
}
glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}
// Rotation only: position and scale are left out, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

std::vector<Transform*>& Transform::SiblingList() {
    return m_parent ? m_parent->m_children : m_owner->SceneRootList();
}

// The list must be fetched before m_parent is cleared, since m_parent decides which list it is.
// Afterwards this node is in no list until the caller adds it.
void Transform::DetachFromParent() {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
    // World values and the active state must be read while the old parent is still in place.
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = LossyScale();
    const bool wasActive = m_owner->ActiveInHierarchy();
    OnParentChanging();
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        m_owner->AdoptScene(parent->m_owner->GetScene());
    }
    SiblingList().push_back(this);
    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        m_localRotation = parent ? glm::inverse(parent->Rotation()) * wr : wr;
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. An axis the parent flattens to 0
        // gets 0 rather than a division by zero.
        m_localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    }
    // MarkDirty goes down to the children only from a clean node, so the flag is cleared to make
    // sure they are flagged and stamped too.
    m_dirty = false;
    MarkDirty();
    OnParentChanged();
    m_owner->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Each name is matched against direct children only, and the first match is final: a later sibling
// of the same name is not tried if the rest of the path fails. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : t->m_children) {
            if (c->m_owner->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts places after removal: in A, B, C, moving A to 2 leaves B, C and then gives
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    OnParentChanged();
}

// Any index past the end is clamped to it.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace rt
