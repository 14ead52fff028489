/*
 * Saves an object tree as JSON in the form the template builder reads. WriteRun::Node recurses
 * over the children, TransformOf and Fields gather each object's values, and Value converts one
 * field by its registered kind. References and binding targets become paths relative to m_root, so
 * only targets inside the saved tree can be written. Inactive flags and transform values are
 * written only where they differ from the defaults, while registered component fields are written
 * in full.
 */
#include "runtime/template/template_writer.h"

#include <typeinfo>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/template/type_registry.h"

namespace rt {

namespace {

using json = nlohmann::json;

// m_root is the object paths are measured from, so it has to be the same one that Node is first
// called with.
class WriteRun {
public:
    explicit WriteRun(const GameObject& root) : m_root(root) {}

    // Keys with nothing to say are left out. No "template" key is written, so an object that came
    // from a nested template is saved with its full contents.
    json Node(const GameObject& go) {
        json node = json::object();
        node["name"] = go.Name();
        if (!go.ActiveSelf()) node["active"] = false;
        json t = TransformOf(go);
        if (!t.empty()) node["transform"] = std::move(t);
        json components = json::array();
        for (auto& c : go.Components()) {
            const TypeInfo* info = TypeRegistry::Of(*c);
            // Without a TypeInfo there is neither a name nor a field list to save, so the
            // component is skipped and the rest of the object is kept.
            if (!info) {
                DebugLog::Warning("Save: component " + c->TypeName() + " is not registered; left out.");
                continue;
            }
            json entry = {{"type", info->name}};
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->Enabled()) entry["enabled"] = false;
            json fields = Fields(*info, static_cast<void*>(c.get()));
            if (!fields.empty()) entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) node["components"] = std::move(components);
        json children = json::array();
        for (auto* child : go.transform().Children()) children.push_back(Node(child->gameObject()));
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

private:
    json TransformOf(const GameObject& go) {
        const Transform& t = go.transform();
        json out = json::object();
        // Only a derived transform needs a "type". If its exact type is not registered, position,
        // rotation and scale are still saved.
        if (typeid(t) != typeid(Transform)) {
            if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(t)))) {
                out["type"] = info->name;
                // The field accessors take a mutable pointer, hence the cast; the transform is
                // only read.
                json fields = Fields(*info, static_cast<void*>(const_cast<Transform*>(&t)));
                if (!fields.empty()) out["fields"] = std::move(fields);
            }
        }
        if (t.LocalPosition() != glm::vec3(0)) out["position"] = Floats(&t.LocalPosition().x, 3);
        const glm::quat& q = t.LocalRotation();
        // glm takes w first, so this compares with the identity, while the output order is x, y,
        // z, w as the builder expects. The comparison is exact, so (0, 0, 0, -1) is written
        // although it is the same rotation.
        if (q != glm::quat(1, 0, 0, 0)) out["rotation"] = {q.x, q.y, q.z, q.w};
        if (t.LocalScale() != glm::vec3(1)) out["scale"] = Floats(&t.LocalScale().x, 3);
        return out;
    }

    static json Floats(const float* v, size_t n) {
        json a = json::array();
        for (size_t i = 0; i < n; ++i) a.push_back(v[i]);
        return a;
    }

    json Fields(const TypeInfo& info, void* owner) {
        json out = json::object();
        for (const FieldInfo& f : info.fields) out[f.name] = Value(*f.type, f.address(owner));
        return out;
    }

    // The path of `go` relative to the root, or nothing when it lies outside the tree.
    std::optional<std::string> PathOf(const GameObject* go) {
        // Climbs from the object towards the root and puts each name in front: "Label", then
        // "Panel/Label". The root's name is left out, and the root itself gives an empty path,
        // which is not the same as nothing.
        std::string path;
        for (const Transform* t = &go->transform(); t; t = t->Parent()) {
            if (&t->gameObject() == &m_root) return path;
            path = path.empty() ? t->gameObject().Name() : t->gameObject().Name() + "/" + path;
        }
        return std::nullopt;
    }

    // Counterpart of the builder's Value. `v` must point to storage of the kind `t` names.
    json Value(const ValueType& t, void* v) {
        switch (t.kind) {
        case FieldKind::Bool: return *static_cast<bool*>(v);
        case FieldKind::Int: return *static_cast<int*>(v);
        case FieldKind::Float: return *static_cast<float*>(v);
        case FieldKind::Double: return *static_cast<double*>(v);
        case FieldKind::String: return *static_cast<std::string*>(v);
        case FieldKind::Enum: {
            // Prefers the registered name and falls back to the number when the enum or this value
            // has none.
            const int64_t x = t.getEnum(v);
            if (const EnumInfo* e = TypeRegistry::FindEnum(t.target))
                if (const std::string* name = e->NameOf(x)) return *name;
            return x;
        }
        case FieldKind::Vec2: return Floats(&static_cast<glm::vec2*>(v)->x, 2);
        case FieldKind::Vec3: return Floats(&static_cast<glm::vec3*>(v)->x, 3);
        case FieldKind::Vec4: return Floats(&static_cast<glm::vec4*>(v)->x, 4);
        // Written as four floats, since a hex string could not hold values above 1 or between two
        // steps of 1/255.
        case FieldKind::Colour: {
            float c[4];
            t.getColour(v, c);
            return Floats(c, 4);
        }
        case FieldKind::Quaternion: {
            const glm::quat& q = *static_cast<glm::quat*>(v);
            return {q.x, q.y, q.z, q.w};
        }
        case FieldKind::Array: {
            json a = json::array();
            for (size_t i = 0; i < t.size(v); ++i) a.push_back(Value(*t.element, t.at(v, i)));
            return a;
        }
        case FieldKind::Struct:
            if (const TypeInfo* s = TypeRegistry::Find(t.target)) return Fields(*s, v);
            return json::object();
        case FieldKind::Reference: {
            // Only the object's path is saved. On loading, the field's type decides which part of
            // that object is meant.
            const RefValue r = t.getRef(v);
            GameObject* go = r.object;
            if (!go) return nullptr;
            if (auto path = PathOf(go)) return *path;
            DebugLog::Warning("Save: a reference to '" + go->Name() + "' outside the saved tree is written as null.");
            return nullptr;
        }
        case FieldKind::Asset: {
            const std::string& path = t.assetPath(v);
            // No path is written as null, because the builder refuses an empty string for an
            // asset.
            return path.empty() ? json(nullptr) : json(path);
        }
        case FieldKind::Bindings: {
            json a = json::array();
            for (const Binding& b : static_cast<EventBindings*>(v)->Items()) {
                Component* c = b.target.Get();
                // Bindings whose target is gone or that have no operation are left out, as are
                // those whose target lies outside the saved tree.
                if (!c || !b.operation) continue;
                auto path = PathOf(&c->gameObject());
                if (!path) continue;
                json e = {{"target", *path}, {"operation", b.operation->name}};
                // Names the component so that loading does not settle on an earlier one with an
                // operation of the same name.
                if (const TypeInfo* info = TypeRegistry::Of(*c)) e["component"] = info->name;
                // A binding without an argument holds monostate and gets no "argument" key. The
                // test is made at compile time because monostate cannot be assigned to a JSON
                // value.
                std::visit(
                    [&e](const auto& x) {
                        if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) e["argument"] = x;
                    },
                    b.argument);
                a.push_back(std::move(e));
            }
            return a;
        }
        }
        return nullptr;
    }

    const GameObject& m_root;
};

}  // namespace

// Passes the same object as path origin and as starting node, and indents the text by two spaces.
std::string TemplateWriter::Write(const GameObject& root) { return WriteRun(root).Node(root).dump(2); }

}  // namespace rt
