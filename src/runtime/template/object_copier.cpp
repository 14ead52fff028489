/*
 * Duplicates an object tree in two passes. The first walks the tree, creates the objects and
 * components, and records which copy stands for which original. The second copies the registered
 * fields and uses those records to turn references into the tree toward the copies. The root is
 * inactive throughout and gets its real flag last.
 */
#include "runtime/template/object_copier.h"

#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/template/type_registry.h"

namespace rt {

namespace {

void WarnOnce(const std::string& key, const std::string& line) {
    // Shared by all copies in the process, so a key warns once however many copies are made.
    static std::unordered_set<std::string> warned;
    if (warned.insert(key).second) DebugLog::Warning(line);
}

// Serves a single copy: the maps and the pending list start empty and are not cleared afterwards.
class CopyRun {
public:
    GameObject* Run(const GameObject& original, Transform* parent) {
        GameObject* root = Node(original, parent, true);
        // Waits until the whole tree exists, because a field may refer to something created later,
        // such as a component on a younger sibling.
        for (const Pending& p : m_pending)
            for (const FieldInfo& f : p.info->fields) Value(*f.type, f.address(p.src), f.address(p.dst));
        root->SetActive(original.ActiveSelf());
        return root;
    }

private:
    // Both pointers start out as Component* (Transform* for transforms) before becoming void*, so
    // the accessors behind FieldInfo must expect that base type.
    struct Pending {
        const TypeInfo* info;
        void* src;
        void* dst;
    };

    GameObject* Node(const GameObject& src, Transform* parent, bool root) {
        // Descendants take their own flag at once; the inactive root above them holds them back.
        GameObject* go = GameObject::Create(src.Name(), parent, root ? false : src.ActiveSelf());
        m_objects.emplace(&src, go);
        Transform& st = src.transform();
        // typeid of a reference to a polymorphic object gives its real class, so this branch is
        // for classes derived from Transform.
        if (typeid(st) != typeid(Transform)) {
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(st)));
            if (info && info->useTransform) {
                Transform* dt = info->useTransform(*go);
                m_pending.push_back({info, static_cast<void*>(&st), static_cast<void*>(dt)});
            } else {
                WarnOnce(typeid(st).name(), std::string("Copy: transform class ") + typeid(st).name() +
                                                " is not registered; copies get a plain transform.");
            }
        }
        // Local values, so under a different parent the copy keeps its offset relative to that
        // parent.
        go->transform().SetLocalPosition(st.LocalPosition());
        go->transform().SetLocalRotation(st.LocalRotation());
        go->transform().SetLocalScale(st.LocalScale());
        for (auto& c : src.Components()) {
            Component* copy = nullptr;
            const TypeInfo* info = TypeRegistry::Of(*c);
            if (info && info->create) {
                copy = go->Attach(info->create());
                m_pending.push_back({info, static_cast<void*>(c.get()), static_cast<void*>(copy)});
            } else if (auto cloned = c->Clone()) {
                // A cloned component is not queued for the field pass; its fields stay as Clone()
                // made them.
                copy = go->Attach(std::move(cloned));
            } else {
                WarnOnce(c->TypeName(), "Copy: component " + c->TypeName() + " cannot be copied; left out.");
                continue;
            }
            if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
                if (auto* db = dynamic_cast<Behaviour*>(copy)) db->SetEnabled(sb->Enabled());
            // Cloned components are recorded too, so references to them from registered fields are
            // redirected.
            m_components.emplace(c.get(), copy);
        }
        for (auto* child : st.Children()) Node(child->gameObject(), &go->transform(), false);
        return go;
    }

    // A reference to a copied component gives the copy and its object, one to a copied object
    // gives the new object, and one to something outside the tree comes back unchanged.
    RefValue Remap(const RefValue& v) const {
        if (v.component) {
            if (auto it = m_components.find(v.component); it != m_components.end())
                return {&it->second->gameObject(), it->second};
            // A component that was left out: its object's copy may still hold one that fits.
            if (auto it = m_objects.find(&v.component->gameObject()); it != m_objects.end()) return {it->second, nullptr};
            return v;
        }
        if (v.object)
            if (auto it = m_objects.find(v.object); it != m_objects.end()) return {it->second, nullptr};
        return v;
    }

    void Value(const ValueType& t, void* src, void* dst) {
        switch (t.kind) {
        case FieldKind::Array: {
            const size_t n = t.size(src);
            // The target is sized first so that t.at(dst, i) has an element to write to; recursion
            // then handles arrays of structs that hold references.
            t.resize(dst, n);
            for (size_t i = 0; i < n; ++i) Value(*t.element, t.at(src, i), t.at(dst, i));
            return;
        }
        case FieldKind::Struct: {
            t.copy(src, dst);  // keeps members that are not registered
            // Runs after the plain copy, which left references to the original tree in dst; the
            // registered ones are overwritten with remapped values.
            if (const TypeInfo* s = TypeRegistry::Find(t.target))
                for (const FieldInfo& f : s->fields) Value(*f.type, f.address(src), f.address(dst));
            return;
        }
        case FieldKind::Reference: t.setRef(dst, Remap(t.getRef(src))); return;
        case FieldKind::Bindings: {
            t.copy(src, dst);
            // The copied bindings still name the original targets; those found in the map are
            // switched, while null or outside targets stay.
            for (Binding& b : static_cast<EventBindings*>(dst)->Items())
                if (auto it = m_components.find(b.target.Get()); it != m_components.end()) b.target = it->second;
            return;
        }
        default: t.copy(src, dst); return;
        }
    }

    std::unordered_map<const GameObject*, GameObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
    std::vector<Pending> m_pending;
};

}  // namespace

GameObject* ObjectCopier::Copy(const GameObject& original, Transform* parent) {
    return CopyRun().Run(original, parent);
}

}  // namespace rt
