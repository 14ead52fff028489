/*
 * Turns a parsed template into live objects in two passes. BuildRun::Node walks the JSON
 * recursively, creates each object or copies a nested template, then applies its transform,
 * components and children; Fields and Value convert JSON into typed fields through the type
 * registry. Paths to other objects may point at something not built yet, so Value queues them in
 * m_refs and m_bindings. Run resolves both queues once the whole tree stands, and only then gives
 * the roots their active flags. A value of the wrong shape is logged with its JSON path and the
 * build goes on.
 */
#include "runtime/template/template_builder.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/template/object_copier.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "runtime/template/type_registry.h"

namespace rt {

namespace {

using json = nlohmann::json;

// Words the "got ..." half of an error. Objects and arrays are summed up by size, so a misplaced
// subtree does not flood the log.
std::string Describe(const json& j) {
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " keys";
    if (j.is_array()) return "an array of " + std::to_string(j.size()) + " values";
    std::string text = j.dump();
    // Keeps the text within 40 characters: a 60-character dump becomes its first 37 plus three
    // dots.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + text;
}

// Phrased to follow "expected" in the message Value logs, so the wording has to match what Value
// really accepts for that kind.
std::string KindText(const ValueType& t) {
    switch (t.kind) {
    case FieldKind::Bool: return "true or false";
    case FieldKind::Int: return "a whole number";
    case FieldKind::Float:
    case FieldKind::Double: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: return "the name of a " + TypeRegistry::NameOf(t.target) + " value";
    case FieldKind::Vec2: return "an array of 2 numbers";
    case FieldKind::Vec3: return "an array of 3 numbers";
    case FieldKind::Vec4: return "an array of 4 numbers";
    case FieldKind::Colour: return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
    case FieldKind::Quaternion: return "[x, y, z, w] or Euler degrees [x, y, z]";
    case FieldKind::Array: return "an array";
    case FieldKind::Reference: return "a path in this template or null";
    case FieldKind::Asset: return "a resource path or null";
    case FieldKind::Struct: return "an object of " + TypeRegistry::NameOf(t.target) + " fields";
    case FieldKind::Bindings: return "an array of {\"target\", \"operation\", \"argument\"}";
    }
    return "a value";
}

// Demands exactly n numbers. The length is checked before anything is written, which lets
// ReadQuaternion try 4 and then 3 on the same buffer.
bool ReadFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Returns -1 for a character that is not a hex digit; ReadColour tests for that before it combines
// two digits. 'b' gives 'b' - 'a' + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Alpha is set to 1 first because neither a 3-number array nor "#RRGGBB" writes out[3]. Array
// components are taken as they are, with no scaling or clamping, while hex pairs are mapped from
// 0..255 to 0..1.
bool ReadColour(const json& j, float out[4]) {
    out[3] = 1.0f;
    if (j.is_array()) return (j.size() == 3 || j.size() == 4) && ReadFloats(j, out, j.size());
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Pair i sits at characters 1 + 2i and 2 + 2i, after the '#'. Seven characters give three
    // passes and nine give four, the last one filling alpha. "#FF8000" yields 255/255 = 1, 128/255
    // = about 0.502, and 0.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return true;
}

// The array length picks the meaning: four numbers are a quaternion, three are Euler angles in
// degrees.
bool ReadQuaternion(const json& j, glm::quat& q) {
    float v[4];
    if (ReadFloats(j, v, 4)) {
        // JSON holds x, y, z, w but the glm constructor takes w first, hence v[3] in front.
        // Normalising lets a template give any length: [0, 0, 0, 2] becomes the identity rotation.
        q = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        return std::isfinite(q.w);
    }
    if (ReadFloats(j, v, 3)) {
        q = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        return true;
    }
    return false;
}

// Has to list each key that Node reads; a key handled there but missing here would work and still
// be logged as unknown.
const std::unordered_set<std::string>& NodeKeys() {
    static const std::unordered_set<std::string> keys = {"name", "active", "transform", "components", "children",
                                                         "template"};
    return keys;
}

// State of a single build. The queues and m_roots are never cleared, so an instance serves one
// Run. The queued JSON pointers lead into m_doc, which must stay alive and unchanged until Run
// returns.
class BuildRun {
public:
    explicit BuildRun(const TemplateDocument& doc) : m_doc(doc) {}

    std::vector<GameObject*> Run(Transform* parent) {
        const json& top = m_doc.Root();
        // The authored flag travels beside its object because Node builds roots inactive, so the
        // object itself no longer tells what the template asked for.
        std::vector<std::pair<GameObject*, bool>> roots;  // object, authored active flag
        if (top.contains("roots")) {
            const json& list = top["roots"];
            if (!list.is_array()) {
                Error("/roots", "expected an array of objects, got " + Describe(list));
            } else {
                // Set for any "roots" array, even one with a single entry, so paths in such a
                // document begin with a root's name in all cases.
                m_multiRoot = true;
                // The path uses the index in the document, so a skipped entry does not shift the
                // numbers in later messages. An entry that Node refuses is simply absent from the
                // result.
                for (size_t i = 0; i < list.size(); ++i) {
                    bool active = true;
                    if (GameObject* go = Node(list[i], parent, "/roots/" + std::to_string(i), true, &active))
                        roots.emplace_back(go, active);
                }
            }
            for (auto& [key, value] : top.items())
                if (key != "roots") Error("/" + key, "unknown key '" + key + "' beside \"roots\"");
        } else {
            bool active = true;
            if (GameObject* go = Node(top, parent, "", true, &active)) roots.emplace_back(go, active);
        }
        // Must come before the two resolve steps, since Find searches m_roots.
        for (auto& r : roots) m_roots.push_back(r.first);
        ResolveReferences();
        ResolveBindings();
        // Comes last so that code woken by activation finds its references and bindings in place.
        // Roots are activated in document order.
        for (auto& [go, active] : roots) go->SetActive(active);
        return m_roots;
    }

private:
    // A reference waiting for the tree to be complete. `field` is a raw address inside a
    // component, transform or array element, so nothing may resize or move that storage before
    // ResolveReferences runs.
    struct PendingRef {
        void* field;
        const ValueType* type;
        const json* value;
        std::string path;
    };
    // A whole bindings array waiting for its targets; it is split into entries in ResolveBindings.
    struct PendingBindings {
        EventBindings* field;
        const json* value;
        std::string path;
    };

    // An empty path means the document's top object and is shown as "/". A wrong name in the first
    // root reads like "/roots/0/name: expected a string, got number 5."
    void Error(const std::string& path, const std::string& what) {
        DebugLog::Error("Template " + m_doc.Source() + ": " + (path.empty() ? "/" : path) + ": " + what + ".");
    }

    // Builds one object and its subtree, or returns null when the node is no object or lies too
    // deep. `root` forces the object inactive; the flag it should end up with goes out through
    // activeOut. Children pass null there, because they take their own flag at once and stay
    // dormant under the inactive root.
    GameObject* Node(const json& node, Transform* parent, const std::string& path, bool root, bool* activeOut,
                     int depth = 0) {
        // Deep enough for any screen, shallow enough for the stack.
        constexpr int MAX_DEPTH = 200;
        // Roots start at depth 0, so an object at depth 200 is still built and one at 201 is
        // refused together with all below it.
        if (depth > MAX_DEPTH) {
            Error(path, "objects nest deeper than " + std::to_string(MAX_DEPTH) + " levels; the rest is left out");
            return nullptr;
        }
        if (!node.is_object()) {
            Error(path, "expected an object, got " + Describe(node));
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else Error(path + "/name", "expected a string, got " + Describe(*it));
        }
        bool active = true;
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) active = it->get<bool>();
            else Error(path + "/active", "expected true or false, got " + Describe(*it));
        }
        for (auto& [key, value] : node.items())
            if (!NodeKeys().count(key)) Error(path + "/" + key, "unknown key '" + key + "'");

        // `nested` records that the object came from another template, which makes ComponentValues
        // patch components it already has instead of adding a second one of the same type.
        GameObject* go = nullptr;
        bool nested = false;
        if (auto it = node.find("template"); it != node.end()) {
            if (!it->is_string()) {
                Error(path + "/template", "expected a resource path, got " + Describe(*it));
            } else if (GameObject* prefab = Templates::Load(it->get<std::string>())) {
                go = ObjectCopier::Copy(*prefab, parent);
                // The node's own "active" wins over the nested template's flag. A template saved
                // inactive and nested without that key stays inactive.
                go->SetActive(root ? false : (node.contains("active") ? active : prefab->ActiveSelf()));
                // Hands the inherited flag back to Run when this node is a root, since the copy
                // itself has just been switched off.
                if (!node.contains("active")) active = prefab->ActiveSelf();
                if (node.contains("name")) go->SetName(name);
                nested = true;
            } else {
                Error(path + "/template", "no template '" + it->get<std::string>() + "'; an empty object is built");
            }
        }
        // Also reached when the nested template is missing or its path is no string. The plain
        // object still receives the node's transform, components and children, so paths that run
        // through it keep working.
        if (!go) go = GameObject::Create(name, parent, root ? false : active);
        if (activeOut) *activeOut = active;

        // The transform goes first because a "type" may change which Transform the object uses,
        // and the children below are attached to whatever go->transform() returns by then.
        if (auto it = node.find("transform"); it != node.end()) TransformValues(*it, *go, path + "/transform");
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Error(path + "/components", "expected an array, got " + Describe(*it));
            } else {
                // Shared by all entries of this node, so that two entries of one type reach two
                // different components.
                std::unordered_set<const Component*> patched;
                for (size_t i = 0; i < it->size(); ++i)
                    ComponentValues((*it)[i], *go, path + "/components/" + std::to_string(i), nested, patched);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Error(path + "/children", "expected an array, got " + Describe(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i)
                    Node((*it)[i], &go->transform(), path + "/children/" + std::to_string(i), false, nullptr, depth + 1);
            }
        }
        return go;
    }

    // Applies the "transform" object. A bad or unknown "type" is logged, yet position, rotation
    // and scale still go to the transform the object already has.
    void TransformValues(const json& t, GameObject& go, const std::string& path) {
        if (!t.is_object()) {
            Error(path, "expected an object, got " + Describe(t));
            return;
        }
        Transform* transform = &go.transform();
        // The type is settled before the loop because the JSON object iterates its keys in sorted
        // order, where "type" comes after "fields", "position", "rotation" and "scale". Values
        // applied earlier would go to the transform in use before the change.
        const TypeInfo* info = nullptr;
        if (auto it = t.find("type"); it != t.end()) {
            if (!it->is_string()) {
                Error(path + "/type", "expected a type name, got " + Describe(*it));
            } else {
                info = TypeRegistry::Find(it->get<std::string>());
                if (!info || info->category != TypeCategory::Transform) {
                    Error(path + "/type", "unknown transform type '" + it->get<std::string>() + "'");
                    info = nullptr;
                } else {
                    transform = info->useTransform(go);
                }
            }
        }
        for (auto& [key, value] : t.items()) {
            const std::string p = path + "/" + key;
            float v[3];
            if (key == "type") {
                continue;
            } else if (key == "position") {
                if (ReadFloats(value, v, 3)) transform->SetLocalPosition({v[0], v[1], v[2]});
                else Error(p, "expected an array of 3 numbers, got " + Describe(value));
            } else if (key == "scale") {
                if (ReadFloats(value, v, 3)) transform->SetLocalScale({v[0], v[1], v[2]});
                else Error(p, "expected an array of 3 numbers, got " + Describe(value));
            } else if (key == "rotation") {
                glm::quat q;
                if (ReadQuaternion(value, q)) transform->SetLocalRotation(q);
                else Error(p, "expected Euler degrees [x, y, z] or [x, y, z, w], got " + Describe(value));
            } else if (key == "fields") {
                // Without a valid "type" there is no TypeInfo to find field addresses with, so
                // "fields" is refused even though the object has a transform.
                if (!info) Error(p, "fields need a registered transform \"type\"");
                else Fields(*info, static_cast<void*>(transform), value, p);
            } else {
                Error(p, "unknown key '" + key + "'");
            }
        }
    }

    // Finds or creates the component for one entry, then sets its values. Say a nested copy has
    // two components of type T and the node lists T three times: the first two entries patch the
    // existing ones in order and the third attaches a new one. On an object that is not a copy,
    // each valid entry attaches a component.
    void ComponentValues(const json& c, GameObject& go, const std::string& path, bool nested,
                         std::unordered_set<const Component*>& patched) {
        if (!c.is_object()) {
            Error(path, "expected an object, got " + Describe(c));
            return;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            Error(path + "/type", "expected the component's type name");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || info->category != TypeCategory::Component) {
            Error(path + "/type", "unknown component type '" + typeName + "'; the component is left out");
            return;
        }
        Component* component = nullptr;
        if (nested) {
            // On a nested template's copy, an entry of a type it already has sets that one's values.
            for (auto& existing : go.Components())
                if (TypeRegistry::Of(*existing) == info && !patched.count(existing.get())) {
                    component = existing.get();
                    break;
                }
        }
        if (!component) {
            if (!info->create) {
                Error(path + "/type", "component type '" + typeName + "' cannot be created (abstract)");
                return;
            }
            component = go.Attach(info->create());
        }
        // Newly attached components are marked too, or the next entry of the same type would
        // overwrite this one instead of adding its own.
        patched.insert(component);
        for (auto& [key, value] : c.items()) {
            const std::string p = path + "/" + key;
            if (key == "type") continue;
            if (key == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(component);
                if (!value.is_boolean()) Error(p, "expected true or false, got " + Describe(value));
                else if (!b) Error(p, typeName + " has no enabled flag");
                else b->SetEnabled(value.get<bool>());
            } else if (key == "fields") {
                Fields(*info, static_cast<void*>(component), value, p);
            } else {
                Error(p, "unknown key '" + key + "'");
            }
        }
    }

    // Sets the fields named in the JSON and leaves the others at their present values. `owner`
    // must be an instance of the type `info` describes, because each address is computed from it
    // without a check. Value calls back here for structs, so the path grows with each level.
    void Fields(const TypeInfo& info, void* owner, const json& fields, const std::string& path) {
        if (!fields.is_object()) {
            Error(path, "expected an object of field values, got " + Describe(fields));
            return;
        }
        for (auto& [key, value] : fields.items()) {
            const FieldInfo* f = info.FindField(key);
            if (!f) {
                // Lists the real field names in the message, so a misspelt key can be corrected
                // from the log alone.
                std::string known;
                for (auto& k : info.fields) known += (known.empty() ? "" : ", ") + k.name;
                Error(path + "/" + key, "unknown field '" + key + "' of " + info.name +
                                            (known.empty() ? " (it has none)" : " (fields: " + known + ")"));
                continue;
            }
            Value(*f->type, value, f->address(owner), path + "/" + key);
        }
    }

    // Converts one JSON value and stores it at `field`, which must point to storage of the kind
    // `t` names; the casts below rely on that. Arrays and structs recurse, while references and
    // bindings are only queued.
    void Value(const ValueType& t, const json& j, void* field, const std::string& path) {
        auto expect = [&] { Error(path, "expected " + KindText(t) + ", got " + Describe(j)); };
        switch (t.kind) {
        case FieldKind::Bool:
            if (j.is_boolean()) *static_cast<bool*>(field) = j.get<bool>();
            else expect();
            return;
        case FieldKind::Int: {
            double d = 0;
            if (j.is_number_integer()) d = static_cast<double>(j.get<int64_t>());
            else if (j.is_number_unsigned()) d = static_cast<double>(j.get<uint64_t>());
            else if (j.is_number_float()) d = j.get<double>();
            else return expect();
            // Whole numbers written as floats pass: 3.0 is stored as 3. 3.5 fails the floor test
            // and 2147483648 the range test. Both tests come before the cast, since converting an
            // out-of-range double to int is undefined.
            if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                return expect();
            *static_cast<int*>(field) = static_cast<int>(d);
            return;
        }
        case FieldKind::Float:
            if (j.is_number()) *static_cast<float*>(field) = j.get<float>();
            else expect();
            return;
        case FieldKind::Double:
            if (j.is_number()) *static_cast<double*>(field) = j.get<double>();
            else expect();
            return;
        case FieldKind::String:
            if (j.is_string()) *static_cast<std::string*>(field) = j.get<std::string>();
            else expect();
            return;
        case FieldKind::Enum: {
            const EnumInfo* e = TypeRegistry::FindEnum(t.target);
            // A name is looked up in the registered values, and a number counts only if some
            // registered name has it. The store goes through setEnum because the field's own enum
            // type is not known here.
            if (!e) return Error(path, "enum " + TypeRegistry::NameOf(t.target) + " is not registered");
            std::optional<int64_t> v;
            if (j.is_string()) v = e->Find(j.get_ref<const std::string&>());
            else if (j.is_number_integer() && e->NameOf(j.get<int64_t>())) v = j.get<int64_t>();
            if (v) return t.setEnum(field, *v);
            std::string names;
            for (auto& [n, x] : e->values) names += (names.empty() ? "" : ", ") + n;
            return Error(path, "expected one of " + e->name + " (" + names + "), got " + Describe(j));
        }
        case FieldKind::Vec2:
            // ReadFloats writes through the address of x, relying on glm keeping a vector's
            // components next to each other. The two cases below do the same.
            if (!ReadFloats(j, &static_cast<glm::vec2*>(field)->x, 2)) expect();
            return;
        case FieldKind::Vec3:
            if (!ReadFloats(j, &static_cast<glm::vec3*>(field)->x, 3)) expect();
            return;
        case FieldKind::Vec4:
            if (!ReadFloats(j, &static_cast<glm::vec4*>(field)->x, 4)) expect();
            return;
        case FieldKind::Colour: {
            float c[4];
            if (ReadColour(j, c)) t.setColour(field, c);
            else expect();
            return;
        }
        case FieldKind::Quaternion: {
            glm::quat q;
            if (ReadQuaternion(j, q)) *static_cast<glm::quat*>(field) = q;
            else expect();
            return;
        }
        case FieldKind::Array:
            if (!j.is_array()) return expect();
            // Sized once before any element is read: a reference inside an element queues that
            // element's address, which a later resize could leave dangling.
            t.resize(field, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                Value(*t.element, j[i], t.at(field, i), path + "/" + std::to_string(i));
            return;
        case FieldKind::Struct: {
            const TypeInfo* s = TypeRegistry::Find(t.target);
            if (!s) return Error(path, "struct " + TypeRegistry::NameOf(t.target) + " is not registered");
            return Fields(*s, field, j, path);
        }
        // Null clears the field right away. A string has to wait, since its target may come later
        // in the document.
        case FieldKind::Reference:
            if (j.is_null()) t.setRef(field, {});
            else if (j.is_string()) m_refs.push_back({field, &t, &j, path});
            else expect();
            return;
        case FieldKind::Asset: Asset(t, j, field, path); return;
        case FieldKind::Bindings:
            if (j.is_array()) m_bindings.push_back({static_cast<EventBindings*>(field), &j, path});
            else expect();
            return;
        }
    }

    // Sets path and asset together. Null clears both. An empty string is refused, so null is the
    // one way to say "no asset". When a registered loader finds nothing, the field keeps its
    // earlier value.
    void Asset(const ValueType& t, const json& j, void* field, const std::string& path) {
        if (j.is_null()) return t.setAsset(field, {}, nullptr);
        if (!j.is_string() || j.get_ref<const std::string&>().empty())
            return Error(path, "expected a resource path or null, got " + Describe(j));
        const std::string& resource = j.get_ref<const std::string&>();
        if (!TypeRegistry::HasAssetLoader(t.target)) {
            // Nothing can load this kind yet: keep the path so a copy or a save keeps it.
            static std::unordered_set<std::string> warned;
            // The set is static, so each kind is reported once per process and not once per field
            // or build.
            const std::string kind = TypeRegistry::NameOf(t.target);
            if (warned.insert(kind).second)
                DebugLog::Warning("No loader for assets of type " + kind + "; their paths are kept unloaded.");
            return t.setAsset(field, resource, nullptr);
        }
        std::shared_ptr<void> asset = TypeRegistry::LoadAsset(t.target, resource);
        if (!asset)
            return Error(path, "no " + TypeRegistry::NameOf(t.target) + " asset at '" + resource + "'");
        t.setAsset(field, resource, std::move(asset));
    }

    // A path relative to the template root; in a document of several roots, the first name picks one.
    GameObject* Find(const std::string& path) {
        if (m_roots.empty()) return nullptr;
        // With a single root the path starts below it, so the root's own name is not part of it.
        if (!m_multiRoot) {
            Transform* t = m_roots[0]->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        // "Menu/Title" splits into the root name "Menu" and the rest "Title". With no slash,
        // substr takes the whole string and the root itself is the answer.
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : m_roots) {
            // The first root with the name decides. If the rest of the path is not found under it,
            // a later root of the same name is not tried.
            if (r->Name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
            return nullptr;
        }
        return nullptr;
    }

    // Runs after all roots are built, so a path may lead to an object written later in the
    // document or into the copy of a nested template.
    void ResolveReferences() {
        for (auto& r : m_refs) {
            const std::string& target = r.value->get_ref<const std::string&>();
            GameObject* go = Find(target);
            if (!go) {
                Error(r.path, "no object at path '" + target + "'");
                continue;
            }
            // Only the object is passed; setRef picks the fitting part from the field's type and
            // returns false when the object has none.
            if (!r.type->setRef(r.field, {go, nullptr}))
                Error(r.path, "the object at '" + target + "' has no " + TypeRegistry::NameOf(r.type->target));
        }
    }

    // Turns the queued arrays into bindings in document order. A bad entry is logged and dropped
    // while its neighbours are still added.
    void ResolveBindings() {
        for (auto& pb : m_bindings) {
            for (size_t i = 0; i < pb.value->size(); ++i) {
                const std::string path = pb.path + "/" + std::to_string(i);
                if (auto b = BindingOf((*pb.value)[i], path)) pb.field->Add(std::move(*b));
            }
        }
    }

    // Builds one binding, or nothing when its target, operation or argument does not fit. An
    // unknown key is only logged and does not reject the entry. With no "target" the lookup uses
    // an empty path.
    std::optional<Binding> BindingOf(const json& j, const std::string& path) {
        if (!j.is_object()) {
            Error(path, "expected {\"target\", \"operation\", \"argument\"}, got " + Describe(j));
            return std::nullopt;
        }
        for (auto& [key, value] : j.items())
            if (key != "target" && key != "component" && key != "operation" && key != "argument")
                Error(path + "/" + key, "unknown key '" + key + "'");
        auto op = j.find("operation");
        if (op == j.end() || !op->is_string()) {
            Error(path + "/operation", "expected the name of an operation");
            return std::nullopt;
        }
        const std::string& opName = op->get_ref<const std::string&>();
        std::string targetPath;
        if (auto t = j.find("target"); t != j.end()) {
            if (!t->is_string()) {
                Error(path + "/target", "expected a path in this template, got " + Describe(*t));
                return std::nullopt;
            }
            targetPath = t->get<std::string>();
        }
        GameObject* go = Find(targetPath);
        if (!go) {
            Error(path + "/target", "no object at path '" + targetPath + "'");
            return std::nullopt;
        }
        std::string componentType;
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string()) {
                Error(path + "/component", "expected a component type name, got " + Describe(*c));
                return std::nullopt;
            }
            componentType = c->get<std::string>();
        }
        // operation stays null until a match is found, and the test after the loop relies on that.
        Binding binding;
        for (auto& c : go->Components()) {
            const TypeInfo* info = TypeRegistry::Of(*c);
            // "component" narrows the search. Without it, the first component on the object that
            // offers the operation wins, so it is needed when two of them share an operation name.
            if (!info || (!componentType.empty() && !info->Is(componentType))) continue;
            if (const OperationInfo* o = info->FindOperation(opName)) {
                binding.target = c.get();
                binding.operation = o;
                break;
            }
        }
        if (!binding.operation) {
            Error(path + "/operation", "no component " + (componentType.empty() ? "" : "of type " + componentType + " ") +
                                           "on '" + go->Name() + "' has an operation '" + opName + "'");
            return std::nullopt;
        }
        // The argument is checked against what the operation declares. Leaving the key out keeps
        // binding.argument at its default. Unlike an int field, an Int argument refuses 3.0, and
        // 2147483648 is reported instead of being narrowed.
        if (auto a = j.find("argument"); a != j.end()) {
            const ArgumentKind kind = binding.operation->argument;
            const json& v = *a;
            if (kind == ArgumentKind::Bool && v.is_boolean()) binding.argument = v.get<bool>();
            else if (kind == ArgumentKind::Int && v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                     v.get<int64_t>() <= std::numeric_limits<int>::max())
                binding.argument = v.get<int>();
            else if (kind == ArgumentKind::Float && v.is_number()) binding.argument = v.get<float>();
            else if (kind == ArgumentKind::String && v.is_string()) binding.argument = v.get<std::string>();
            else {
                // Indexed by the numeric value of ArgumentKind, so the texts must follow the order
                // of that enum.
                static const char* names[] = {"no argument", "true or false", "a whole number", "a number", "a string"};
                Error(path + "/argument", opName + " takes " + names[static_cast<int>(kind)] + ", got " + Describe(v));
                return std::nullopt;
            }
        }
        return binding;
    }

    const TemplateDocument& m_doc;
    bool m_multiRoot = false;
    std::vector<GameObject*> m_roots;
    std::vector<PendingRef> m_refs;
    std::vector<PendingBindings> m_bindings;
};

}  // namespace

// A document that failed to load or parse is reported here and yields an empty list; nothing is
// created.
std::vector<GameObject*> TemplateBuilder::Build(Transform* parent) {
    if (!m_document.Ok()) {
        DebugLog::Error("Template " + m_document.Source() + " refused: " + m_document.Error() + ".");
        return {};
    }
    return BuildRun(m_document).Run(parent);
}

}  // namespace rt
