/*
 * Builds, activates, copies and tears down the nodes of the scene tree, and drives the callbacks
 * of the components they carry. Each node caches whether it is active in the hierarchy; a change
 * of that cache runs down the subtree and makes behaviours enter or leave the engine's live list.
 * A component gets Awake once, then a behaviour gets OnEnable, while its first start is left to
 * the engine's queue. Destruction is either queued with the engine or carried out on the spot,
 * children included. An engine must be current before any object is created.
 */
#include "runtime/core/game_object.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/messenger.h"
#include "runtime/core/scene.h"

namespace rt {

GameObject::GameObject(std::string name, Scene* scene) : m_transform(std::make_unique<Transform>(*this)), m_scene(scene) {
    m_name = std::move(name);
}

GameObject::~GameObject() = default;

// The engine takes ownership before the object is linked under its parent or into the scene's
// roots. The active state is worked out last, when the parent is known. No component exists yet,
// so no callback runs here; those attached later to an active object awake inside Attach.
GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    Engine* engine = Engine::Current();
    Scene* scene = parent ? parent->gameObject().GetScene() : &engine->ActiveScene();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* go = owned.get();
    engine->Register(std::move(owned));
    go->m_activeSelf = active;
    if (parent) {
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform.get());
    } else {
        scene->m_roots.push_back(go->m_transform.get());
    }
    go->UpdateHierarchyActive(parent ? parent->gameObject().ActiveInHierarchy() : true);
    return go;
}

std::vector<Transform*>& GameObject::SceneRootList() { return m_scene->m_roots; }

// Takes a root out of its old scene's list but does not enter it in the new one; the caller does
// that. Descendants are in no root list, so for them only the scene pointer changes.
void GameObject::AdoptScene(Scene* scene) {
    if (m_scene == scene) return;
    if (!m_transform->Parent()) {
        auto& roots = m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), m_transform.get()), roots.end());
    }
    m_scene = scene;
    for (auto* c : m_transform->Children()) c->gameObject().AdoptScene(scene);
}

// The new transform takes the old one's index in the sibling list, so the order of siblings holds.
// The children are pointed at it before the old transform is freed by the move into m_transform.
void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
    Transform* old = m_transform.get();
    t->m_parent = old->m_parent;
    t->m_children = std::move(old->m_children);
    t->m_localPosition = old->m_localPosition;
    t->m_localRotation = old->m_localRotation;
    t->m_localScale = old->m_localScale;
    for (auto* c : t->m_children) c->m_parent = t.get();
    auto& list = old->SiblingList();
    std::replace(list.begin(), list.end(), old, t.get());
    m_transform = std::move(t);
    m_transform->MarkDirty();
    m_transform->OnParentChanged();
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf) return;
    m_activeSelf = active;
    const Transform* p = m_transform->Parent();
    UpdateHierarchyActive(p ? p->gameObject().ActiveInHierarchy() : true);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool) {
    const Transform* p = m_transform->Parent();
    UpdateHierarchyActive(p ? p->gameObject().ActiveInHierarchy() : true);
}

// An unchanged result ends the walk, which keeps callbacks from running twice. For example, a
// child switched off by itself under a parent that becomes active gives true && false = false,
// equal to its cached value, so its whole subtree is skipped.
void GameObject::UpdateHierarchyActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (now) Activate(); else Deactivate();
}

void GameObject::AwakeAndEnable(Component& c) {
    if (!c.m_awoken) {
        // Set before the call, so an Awake that toggles its own object does not run a second time.
        c.m_awoken = true;
        c.Awake();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Read afresh after Awake, which may have disabled the behaviour, deactivated the object
        // or already brought the behaviour live.
        if (b->m_enabled && !b->m_live && m_activeInHierarchy && !c.m_destroyQueued) b->Enter();
    }
}

void GameObject::Activate() {
    // Goes by index because a callback may attach components and move the vector. It stops as soon
    // as a callback deactivates the object.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) AwakeAndEnable(*m_components[i]);
    // A copy, since callbacks may change the child list. The children are handed the current flag
    // rather than a plain true, in case a callback has just switched this object off.
    auto children = m_transform->Children();
    for (auto* c : children) c->gameObject().UpdateHierarchyActive(m_activeInHierarchy);
}

void GameObject::Deactivate() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(m_components[i].get()); b && b->m_live) b->Leave();
    }
    auto children = m_transform->Children();
    for (auto* c : children) c->gameObject().UpdateHierarchyActive(m_activeInHierarchy);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) AwakeAndEnable(*raw);
    return raw;
}

// The order matters: out of the frame (OnDisable), routines stopped, listeners dropped, OnDestroy
// if it ever awoke, then deletion by the erase. The slot is looked up only after the callbacks,
// which may have shifted the list.
void GameObject::RemoveComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->m_live) b->Leave();
        b->StopAllRoutines();
    }
    c->Disconnect();
    if (c->m_awoken) c->OnDestroy();
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != m_components.end()) m_components.erase(it);
}

void GameObject::RequestDestroy(bool immediate) {
    Engine* engine = Engine::Current();
    if (!immediate) {
        // The flag lets repeated requests in one frame queue the object only once.
        if (!m_destroyQueued) {
            m_destroyQueued = true;
            engine->QueueDestroy(this);
        }
        return;
    }
    m_destroyQueued = true;
    // Leave the frame first (OnDisable), top down, then the destroy callbacks.
    if (m_activeInHierarchy) {
        // Cleared by hand because Deactivate passes this flag on to the children. ActiveSelf keeps
        // its value.
        m_activeInHierarchy = false;
        Deactivate();
    }
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllRoutines();
        c->Disconnect();
        if (c->m_awoken) {
            // Cleared first, so a nested request made from OnDestroy does not call it again.
            // Components that never awoke get no OnDestroy.
            c->m_awoken = false;
            c->OnDestroy();
        }
    }
    // Each child detaches itself from this list as it is destroyed, which is what ends the loop.
    while (!m_transform->m_children.empty()) {
        Transform* child = m_transform->m_children.back();
        child->gameObject().RequestDestroy(true);
    }
    m_transform->DetachFromParent();
    engine->Unregister(*this);  // deletes this
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine* engine = Engine::Current();
    GameObject* copy = nullptr;
    if (engine->GetCloner()) {
        copy = engine->GetCloner()(original, parent);
    } else {
        // Build the copy inactive so that every component exists before any Awake runs.
        static std::unordered_set<std::string> warned;
        // A std::function, so that the lambda can call itself for the children. Only the root is
        // forced inactive; the copies below it keep their own flag and stay asleep under it.
        std::function<GameObject*(const GameObject&, Transform*, bool)> clone =
            [&](const GameObject& src, Transform* p, bool root) -> GameObject* {
            GameObject* go = Create(src.Name(), p, root ? false : src.ActiveSelf());
            go->m_transform->SetLocalPosition(src.transform().LocalPosition());
            go->m_transform->SetLocalRotation(src.transform().LocalRotation());
            go->m_transform->SetLocalScale(src.transform().LocalScale());
            for (auto& c : src.m_components) {
                if (auto cc = c->Clone()) {
                    if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
                        if (auto* db = dynamic_cast<Behaviour*>(cc.get())) db->m_enabled = sb->m_enabled;
                    go->Attach(std::move(cc));
                } else if (warned.insert(c->TypeName()).second) {
                    DebugLog::Warning("Instantiate: component " + c->TypeName() + " cannot be copied; left out.");
                }
            }
            for (auto* child : src.transform().Children()) clone(child->gameObject(), go->m_transform.get(), false);
            return go;
        };
        copy = clone(original, parent, true);
        // Wakes the finished copy in one go, parents before children. Nothing happens here if the
        // original is switched off, or yet if the new parent is inactive.
        copy->SetActive(original.ActiveSelf());
    }
    // The copy has the original's local pose, which means another place under another parent. An
    // original at x = 5 without a parent, copied under a plain parent at x = 10, lands at 15; this
    // puts it back at 5. The scale is not adjusted.
    if (copy && worldPositionStays) {
        copy->transform().SetPosition(original.transform().Position());
        copy->transform().SetRotation(original.transform().Rotation());
    }
    return copy;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->m_transform->Parent()) {
        DebugLog::Warning("DontDestroyOnLoad only works for root objects; " + object->Name() + " stays in its scene.");
        return;
    }
    Engine* engine = Engine::Current();
    Scene* persistent = &engine->PersistentScene();
    // Without this a second call would enter the object twice in the persistent roots.
    if (object->m_scene == persistent) return;
    object->AdoptScene(persistent);
    persistent->m_roots.push_back(object->m_transform.get());
}

// Component and Behaviour live here too: their lifecycle is the game object's.

Component::~Component() { Messenger::RemoveAllOf(this); }

// Must run while the object is still whole: inside ~Component the dynamic type is already
// Component, and the most derived address can no longer be found.
void Component::Disconnect() {
    // Owners register as whatever `this` their class sees; cover the most derived address too.
    Messenger::RemoveAllOf(static_cast<const void*>(this));
    Messenger::RemoveAllOf(dynamic_cast<const void*>(this));
}

// The spelling is up to the compiler, mangled on some, so it suits messages but not saved data.
std::string Component::TypeName() const {
    std::string n = typeid(*this).name();
    return n;
}

void Component::RequestDestroy(bool immediate) {
    if (!m_gameObject) return;
    if (!immediate) {
        if (!m_destroyQueued) {
            m_destroyQueued = true;
            Engine::Current()->QueueDestroy(this);
        }
        return;
    }
    m_gameObject->RemoveComponent(this);
}

// Catches a behaviour deleted without Leave, which would otherwise remain in the engine's live
// list as a dangling pointer.
Behaviour::~Behaviour() {
    if (m_listIndex >= 0 && Engine::Current()) Engine::Current()->RemoveLive(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return m_live; }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    GameObject& go = gameObject();
    // Before Awake, or while the object is inactive, only the flag is kept; AwakeAndEnable reads
    // it on activation.
    if (!go.ActiveInHierarchy() || !HasAwoken()) return;
    if (enabled && !m_live) Enter();
    if (!enabled && m_live) Leave();
}

// Goes live before OnEnable, so that OnEnable can already start routines. A behaviour that has
// started before is not queued again when it is re-enabled.
void Behaviour::Enter() {
    m_live = true;
    Engine* e = Engine::Current();
    e->AddLive(*this);
    if (!m_started) e->QueueStart(*this);
    OnEnable();
}

// No longer live when OnDisable runs, so StartRoutine refuses there, and the routines still
// running are stopped after it.
void Behaviour::Leave() {
    m_live = false;
    Engine::Current()->RemoveLive(*this);
    OnDisable();
    StopAllRoutines();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!m_live) {
        DebugLog::Warning("Routine not started: " + Name() + " is not active.");
        return {};
    }
    return Engine::Current()->Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { Engine::Current()->Routines().Stop(handle); }

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->Routines().StopAll(this);
}

}  // namespace rt
