/*
 * Describes C++ classes at run time so that code holding a plain pointer can copy, read and write
 * their fields by name. A registration macro creates a static registrar that links a node into the
 * registry; the first lookup runs the macro's body with a builder, which fills a TypeInfo or
 * EnumInfo. A field pairs a function that finds its address inside an owner with a ValueType, a
 * table of functions for the value at that address. ValueTraits picks the table at compile time
 * from the member's C++ type. Users test the kind first, since function pointers that do not
 * belong to it stay null.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/template/asset_ref.h"
#include "runtime/template/event_bindings.h"

// What templates know about a class: its name, how to make one, its fields and its bindable
// operations. Each class registers itself once, in its own .cpp, at namespace scope:
//
//     RT_REGISTER_TYPE(Combyx::PlayBoard, "Combyx.PlayBoard") {
//         type.Base<Combyx::Board>();
//         type.Field("m_tray", &Combyx::PlayBoard::m_tray);
//         type.Operation("OnRetry", &Combyx::PlayBoard::OnRetry);
//     }
//
// and puts RT_COMPONENT(PlayBoard); in the public part of the class (RT_REFLECT for plain
// structs and transforms) so the registration can name private fields. Registration at start-up
// only links a node into a list; descriptions run on first use.

namespace rt {

// Bool to String, the vectors, Quaternion and Bindings carry no access functions beyond copy; the
// kind tells the user what to cast the address to, so Int means an int*. Other integer widths have
// no kind, and a member of such a type does not compile.
enum class FieldKind {
    Bool, Int, Float, Double, String, Enum,
    Vec2, Vec3, Vec4, Colour, Quaternion,
    Array, Reference, Asset, Struct, Bindings,
};

// What a reference field points at.
enum class RefTarget { Object, Component, Transform };

// A reference's target, type-erased: the object, and the component when it names one.
struct RefValue {
    // Both null is the null reference. For a transform only the object is filled in, as the object
    // leads to its transform.
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// How a value of one C++ type is copied, read and written, whatever holds it.
struct ValueType {
    FieldKind kind = FieldKind::Struct;
    // Stays void for kinds that need no class, such as Int or Array.
    std::type_index target = typeid(void);  // the enum, struct, asset or referenced class
    // Assigns, so both addresses must hold live values of exactly this type. For a Reference the
    // handle or pointer itself is copied, and the copy goes on naming the original target.
    void (*copy)(const void* src, void* dst) = nullptr;
    // Enum.
    int64_t (*getEnum)(const void*) = nullptr;
    // Casts without a check, so the number should come from EnumInfo::Find or getEnum.
    void (*setEnum)(void*, int64_t) = nullptr;
    // Array.
    const ValueType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    // The index must be below size(), and the address is good only until the next resize.
    void* (*at)(void*, size_t) = nullptr;
    // Reference.
    RefTarget refTarget = RefTarget::Object;
    RefValue (*getRef)(const void*) = nullptr;
    // False when the target holds nothing of the referenced class.
    bool (*setRef)(void*, const RefValue&) = nullptr;
    // Colour: r, g, b, a.
    void (*getColour)(const void*, float out[4]) = nullptr;
    void (*setColour)(void*, const float in[4]) = nullptr;
    // Asset.
    const std::string& (*assetPath)(const void*) = nullptr;
    void (*setAsset)(void*, std::string, std::shared_ptr<void>) = nullptr;
};

// Can be copied freely, as Base does: `type` points at a static table and `address` owns what it
// captures.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    // The field inside its owner (a Component* or Transform* for those classes, else the struct).
    std::function<void*(void* owner)> address;
};

// `invoke` casts without a check, so the component must be of the described class. The argument
// must hold the type that `argument` names.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Component&, const Argument&)> invoke;
};

enum class TypeCategory { Component, Transform, Struct };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeCategory category = TypeCategory::Struct;
    // Also null when the class has no accessible default constructor, so test it before calling.
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract components
    // Set for transforms alone; they are obtained from their object instead of being created
    // separately.
    Transform* (*useTransform)(GameObject&) = nullptr;
    std::vector<std::string> bases;  // registered names of the classes it derives from
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // This type, or one it derives from, is called `typeName`.
    bool Is(std::string_view typeName) const;
};

struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, int64_t>> values;

    std::optional<int64_t> Find(std::string_view value) const;
    const std::string* NameOf(int64_t value) const;
};

// Lookups give null for what is not registered. The descriptions they return are kept for the life
// of the process.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // typeid on a reference gives the dynamic class, so a derived component finds its own
    // description. If that class is not registered the answer is null, not the description of its
    // base.
    static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    static const EnumInfo* FindEnum(std::type_index type);
    // The registered name, or the C++ name for classes that are not registered.
    static std::string NameOf(std::type_index type);

    // Asset loaders by asset class; the template loader uses them for AssetRef<T> fields.
    using AssetLoader = std::function<std::shared_ptr<void>(const std::string& path)>;
    template <class T>
    static void SetAssetLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        // Must come before the wrapping: a lambda around an empty function would count as a loader
        // and throw when called.
        if (!loader) return SetAssetLoader(std::type_index(typeid(T)), AssetLoader{});
        SetAssetLoader(std::type_index(typeid(T)),
                       [loader = std::move(loader)](const std::string& path) -> std::shared_ptr<void> {
                           // The result loses its static type but keeps its deleter. Since loaders
                           // are stored by typeid(T), the cast back to T in setAsset matches.
                           return loader(path);
                       });
    }
    static void SetAssetLoader(std::type_index type, AssetLoader loader);
    static bool HasAssetLoader(std::type_index type);
    static std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path);

    // Plumbing for the registration macros.
    struct Registration {
        // Kept as a bare pointer, so it should be a string literal or something else that lives as
        // long.
        const char* name = nullptr;
        const std::type_info& (*type)() = nullptr;
        // TypeRegistrar sets one of the two describe functions and leaves the other null, which is
        // how the registry tells classes from enums.
        void (*describe)(TypeInfo&) = nullptr;
        void (*describeEnum)(EnumInfo&) = nullptr;
        Registration* next = nullptr;
    };
    static void Enqueue(Registration& registration);
    static void ReportMissingBase(const std::string& type, std::type_index base);
};

// ---- value types --------------------------------------------------------------------------

namespace detail {

template <class V> void CopyPlain(const void* s, void* d) { *static_cast<V*>(d) = *static_cast<const V*>(s); }

// Fills in the kind and the copy function; traits with more to offer set the remaining pointers
// themselves.
template <class V> ValueType Plain(FieldKind kind) {
    ValueType t;
    t.kind = kind;
    t.copy = &CopyPlain<V>;
    return t;
}

// A component yields itself and its object, a transform just its object. The const_casts let
// handles to const classes share the same RefValue.
template <class T> RefValue ToRefValue(T* t) {
    if (!t) return {};
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) return {const_cast<GameObject*>(t), nullptr};
    else if constexpr (std::is_base_of_v<Component, T>) return {&t->gameObject(), const_cast<std::remove_cv_t<T>*>(t)};
    else return {&t->gameObject(), nullptr};
}

// A component given explicitly is either the right class or the result is null; no other component
// is searched for. With {object, null} the object is asked for a T, while {object, component of
// another class} gives null even if the object also has a T.
template <class T> T* FromRefValue(const RefValue& v) {
    GameObject* object = v.object ? v.object : (v.component ? &v.component->gameObject() : nullptr);
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return object;
    else if constexpr (std::is_base_of_v<Component, T>) {
        if (v.component) return dynamic_cast<T*>(v.component);
        return object->GetComponent<T>();
    } else {
        return dynamic_cast<T*>(&object->transform());
    }
}

template <class T> constexpr RefTarget RefTargetOf() {
    if constexpr (std::is_same_v<T, GameObject>) return RefTarget::Object;
    else if constexpr (std::is_base_of_v<Component, T>) return RefTarget::Component;
    else return RefTarget::Transform;
}

template <class T> constexpr bool kReferable =
    std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T> || std::is_base_of_v<Transform, T>;

// The members must be exactly float, so a struct of four bytes does not match. glm::vec4 also has
// r, g, b and a, but its full specialisation takes precedence over the constrained one, so it
// stays a Vec4.
template <class C> concept ColourLike = requires(C c) {
    requires std::is_same_v<decltype(c.r), float>;
    requires std::is_same_v<decltype(c.g), float>;
    requires std::is_same_v<decltype(c.b), float>;
    requires std::is_same_v<decltype(c.a), float>;
};

}  // namespace detail

// A class field type maps to a plain struct unless one of the specialisations below fits.
template <class V> struct ValueTraits {
    static_assert(std::is_class_v<V>, "this field type cannot be used in templates");
    // Compiles for a struct that is not registered too. Its fields can be found only through
    // `target`, so it needs a registration before they can be read one by one.
    static ValueType Make() {
        ValueType t = detail::Plain<V>(FieldKind::Struct);
        t.target = typeid(V);
        return t;
    }
};

// One table per C++ type, built on first use and never moved, so fields and arrays can hold its
// address. Tables nest: for std::vector<std::vector<int>> the kinds along `element` are Array,
// Array, Int.
template <class V> const ValueType& ValueTypeOf() {
    static const ValueType type = ValueTraits<V>::Make();
    return type;
}

template <> struct ValueTraits<bool> { static ValueType Make() { return detail::Plain<bool>(FieldKind::Bool); } };
template <> struct ValueTraits<int> { static ValueType Make() { return detail::Plain<int>(FieldKind::Int); } };
template <> struct ValueTraits<float> { static ValueType Make() { return detail::Plain<float>(FieldKind::Float); } };
template <> struct ValueTraits<double> { static ValueType Make() { return detail::Plain<double>(FieldKind::Double); } };
template <> struct ValueTraits<std::string> {
    static ValueType Make() { return detail::Plain<std::string>(FieldKind::String); }
};
template <> struct ValueTraits<glm::vec2> { static ValueType Make() { return detail::Plain<glm::vec2>(FieldKind::Vec2); } };
template <> struct ValueTraits<glm::vec3> { static ValueType Make() { return detail::Plain<glm::vec3>(FieldKind::Vec3); } };
template <> struct ValueTraits<glm::vec4> { static ValueType Make() { return detail::Plain<glm::vec4>(FieldKind::Vec4); } };
template <> struct ValueTraits<glm::quat> {
    static ValueType Make() { return detail::Plain<glm::quat>(FieldKind::Quaternion); }
};
template <> struct ValueTraits<EventBindings> {
    static ValueType Make() { return detail::Plain<EventBindings>(FieldKind::Bindings); }
};

// Any struct with float r, g, b, a (the drawing layer's colour).
template <class C> requires detail::ColourLike<C> struct ValueTraits<C> {
    static ValueType Make() {
        ValueType t = detail::Plain<C>(FieldKind::Colour);
        t.target = typeid(C);
        t.getColour = [](const void* p, float out[4]) {
            const C& c = *static_cast<const C*>(p);
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        };
        t.setColour = [](void* p, const float in[4]) {
            C& c = *static_cast<C*>(p);
            c.r = in[0], c.g = in[1], c.b = in[2], c.a = in[3];
        };
        return t;
    }
};

template <class E> requires std::is_enum_v<E> struct ValueTraits<E> {
    static ValueType Make() {
        ValueType t = detail::Plain<E>(FieldKind::Enum);
        t.target = typeid(E);
        // Every underlying type goes through int64_t. An unsigned 64-bit value above its range
        // turns negative here and comes back unchanged in setEnum.
        t.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const E*>(p)); };
        t.setEnum = [](void* p, int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
        return t;
    }
};

template <class V> struct ValueTraits<std::vector<V>> {
    static_assert(!std::is_same_v<V, bool>, "arrays of bool are not addressable; use std::vector<int>");
    using Vec = std::vector<V>;
    static ValueType Make() {
        ValueType t = detail::Plain<Vec>(FieldKind::Array);
        t.element = &ValueTypeOf<V>();
        t.size = [](const void* p) { return static_cast<const Vec*>(p)->size(); };
        // New elements are value-initialised, so the element type needs a default constructor: {4,
        // 5} resized to 3 becomes {4, 5, 0}. Shrinking drops the tail.
        t.resize = [](void* p, size_t n) { static_cast<Vec*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<Vec*>(p))[i]; };
        return t;
    }
};

template <class T> struct ValueTraits<Ref<T>> {
    static_assert(detail::kReferable<T>, "references name game objects or components");
    static ValueType Make() {
        ValueType t = detail::Plain<Ref<T>>(FieldKind::Reference);
        t.target = typeid(T);
        t.refTarget = detail::RefTargetOf<T>();
        // A handle whose target is gone reads as the empty RefValue, the same as one that was not
        // set.
        t.getRef = [](const void* p) { return detail::ToRefValue<T>(static_cast<const Ref<T>*>(p)->Get()); };
        t.setRef = [](void* p, const RefValue& v) {
            T* target = detail::FromRefValue<T>(v);
            *static_cast<Ref<T>*>(p) = target;
            // Null counts as success only if null was asked for. An empty RefValue gives true; an
            // object without a T gives false, and by then the field has been set to null.
            return target != nullptr || (!v.object && !v.component);
        };
        return t;
    }
};

// Plain pointers are for transforms (which have no weak handle) and objects of the same tree.
template <class T> struct ValueTraits<T*> {
    static_assert(detail::kReferable<T>, "pointers name game objects, components or transforms");
    static ValueType Make() {
        ValueType t = detail::Plain<T*>(FieldKind::Reference);
        t.target = typeid(T);
        t.refTarget = detail::RefTargetOf<T>();
        // Unlike a Ref, a plain pointer cannot tell that its target is gone, so the target must be
        // alive or the pointer null.
        t.getRef = [](const void* p) { return detail::ToRefValue<T>(*static_cast<T* const*>(p)); };
        t.setRef = [](void* p, const RefValue& v) {
            T* target = detail::FromRefValue<T>(v);
            *static_cast<T**>(p) = target;
            // Same rule as for Ref: on a mismatch the field is already null when false is
            // returned.
            return target != nullptr || (!v.object && !v.component);
        };
        return t;
    }
};

template <class T> struct ValueTraits<AssetRef<T>> {
    static ValueType Make() {
        ValueType t = detail::Plain<AssetRef<T>>(FieldKind::Asset);
        t.target = typeid(T);
        t.assetPath = [](const void* p) -> const std::string& { return static_cast<const AssetRef<T>*>(p)->Path(); };
        // The cast back from void is unchecked, so the asset must be null or come from a loader
        // for this T.
        t.setAsset = [](void* p, std::string path, std::shared_ptr<void> asset) {
            static_cast<AssetRef<T>*>(p)->Set(std::move(path), std::static_pointer_cast<T>(std::move(asset)));
        };
        return t;
    }
};

// ---- registration -------------------------------------------------------------------------

template <class T> struct TypeDescription;  // specialised by RT_REGISTER_TYPE / RT_REGISTER_ENUM

// Fills one TypeInfo in the order the description makes its calls. That order matters when a base
// and the class use the same name, because lookups return the first match.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {
        if constexpr (std::is_base_of_v<Component, T>) {
            info.category = TypeCategory::Component;
            // The compile-time test also keeps make_unique<T> from being instantiated for a class
            // that cannot be built that way.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        } else if constexpr (std::is_base_of_v<Transform, T>) {
            info.category = TypeCategory::Transform;
            info.useTransform = [](GameObject& go) -> Transform* { return go.UseTransform<T>(); };
        } else {
            info.category = TypeCategory::Struct;
        }
    }

    // Takes over the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        // Describes B now if nobody has asked for it yet, so the order in which source files
        // register their classes does not matter.
        const TypeInfo* base = TypeRegistry::Find(std::type_index(typeid(B)));
        // A missing base costs its fields and operations, but the rest of the description still
        // runs.
        if (!base) {
            TypeRegistry::ReportMissingBase(m_info.name, typeid(B));
            return *this;
        }
        m_info.bases.push_back(base->name);
        // Flattens the chain, nearest first: if B derives from A and T from B, B holds {"A"} and T
        // gets {"B", "A"}.
        m_info.bases.insert(m_info.bases.end(), base->bases.begin(), base->bases.end());
        for (const FieldInfo& f : base->fields) {
            FieldInfo copy = f;
            // The inherited function expects an owner in B's form, so the pointer goes from owner
            // to T, up to B and back to void. For structs this can move it: with B at offset 8 in
            // T and the field 4 bytes into B, owner 1000 becomes 1008 and the field is at 1012.
            copy.address = [inner = f.address](void* owner) { return inner(ToOwner<B>(OwnerCast(owner))); };
            m_info.fields.push_back(std::move(copy));
        }
        // Copied as they are, because each takes a Component& and does its own cast to the class
        // that described it.
        for (const OperationInfo& op : base->operations) m_info.operations.push_back(op);
        return *this;
    }

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        // For an inherited member, &T::m_x has the base as its class, so C may be T or any of its
        // bases.
        static_assert(std::is_base_of_v<C, T>);
        m_info.fields.push_back({std::move(name), &ValueTypeOf<V>(),
                                 [member](void* owner) -> void* { return &(OwnerCast(owner)->*member); }});
        return *this;
    }

    // Accepts non-const member functions without parameters; a returned value is dropped.
    template <class R, class C>
    TypeBuilder& Operation(std::string name, R (C::*fn)()) {
        return AddOperation(std::move(name), ArgumentKind::None,
                            [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    }
    // The parameter type is reduced to its value type, so const std::string& is stored as String
    // and read as std::string. The argument arrives const, so a parameter taken by non-const
    // reference does not compile.
    template <class R, class C, class A>
    TypeBuilder& Operation(std::string name, R (C::*fn)(A)) {
        using D = std::remove_cvref_t<A>;
        return AddOperation(std::move(name), KindOf<D>(), [fn](Component& c, const Argument& a) {
            (static_cast<T&>(c).*fn)(std::get<D>(a));
        });
    }

private:
    // A void* must be cast back to the type it was made from. Component and transform owners are
    // therefore passed as Component* or Transform*, and the step down to T applies any offset;
    // passing a T* directly would break where the base is not at the start of T.
    static T* OwnerCast(void* owner) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(owner));
        else if constexpr (std::is_base_of_v<Transform, T>) return static_cast<T*>(static_cast<Transform*>(owner));
        else return static_cast<T*>(owner);
    }
    // The inverse of OwnerCast: moves to the common base before the type is erased.
    template <class B> static void* ToOwner(B* b) {
        if constexpr (std::is_base_of_v<Component, B>) return static_cast<Component*>(b);
        else if constexpr (std::is_base_of_v<Transform, B>) return static_cast<Transform*>(b);
        else return b;
    }
    // Matches exactly, without conversions: a double or long parameter stops the build instead of
    // being narrowed.
    template <class D> static constexpr ArgumentKind KindOf() {
        if constexpr (std::is_same_v<D, bool>) return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<D, int>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<D, float>) return ArgumentKind::Float;
        else {
            static_assert(std::is_same_v<D, std::string>, "bindable operations take bool, int, float or string");
            return ArgumentKind::String;
        }
    }
    TypeBuilder& AddOperation(std::string name, ArgumentKind kind, std::function<void(Component&, const Argument&)> fn) {
        static_assert(std::is_base_of_v<Component, T>, "only components have bindable operations");
        m_info.operations.push_back({std::move(name), kind, std::move(fn)});
        return *this;
    }

    TypeInfo& m_info;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo& info) : m_info(info) {}
    // Stored in call order. Several names may stand for one value; the first one added is the name
    // used when writing it out through NameOf.
    EnumBuilder& Value(std::string name, E value) {
        m_info.values.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }

private:
    EnumInfo& m_info;
};

// Links its own member node into the registry, so the object must stay where it is for as long as
// lookups happen; the macros make it a static.
template <class T>
class TypeRegistrar {
public:
    explicit TypeRegistrar(const char* name) {
        m_node.name = name;
        // Lambdas without captures become plain function pointers, so registering allocates
        // nothing.
        m_node.type = [] () -> const std::type_info& { return typeid(T); };
        if constexpr (std::is_enum_v<T>) {
            m_node.describeEnum = [](EnumInfo& info) {
                EnumBuilder<T> builder(info);
                TypeDescription<T>::Describe(builder);
            };
        } else {
            m_node.describe = [](TypeInfo& info) {
                TypeBuilder<T> builder(info);
                TypeDescription<T>::Describe(builder);
            };
        }
        // Comes last, when the node is complete.
        TypeRegistry::Enqueue(m_node);
    }
    // A copy would carry a second node, with a copied `next`, that the list does not know.
    TypeRegistrar(const TypeRegistrar&) = delete;
    TypeRegistrar& operator=(const TypeRegistrar&) = delete;

private:
    TypeRegistry::Registration m_node;
};

}  // namespace rt

#define RT_TYPE_CONCAT_(a, b) a##b
#define RT_TYPE_CONCAT(a, b) RT_TYPE_CONCAT_(a, b)

// In a class body: lets its registration name private fields and operations.
#define RT_REFLECT(Class) friend struct ::rt::TypeDescription<Class>
// In the public part of a component class: also answers the registered name.
#define RT_COMPONENT(Class)                                                                        \
    RT_REFLECT(Class);                                                                             \
    std::string TypeName() const override { return ::rt::TypeRegistry::NameOf(typeid(*this)); }

// At namespace scope (outside any namespace) in the class's .cpp, followed by the description.
#define RT_REGISTER_TYPE(Class, Name)                                                              \
    template <> struct rt::TypeDescription<Class> {                                                \
        static void Describe(::rt::TypeBuilder<Class>& type);                                      \
    };                                                                                             \
    static const ::rt::TypeRegistrar<Class> RT_TYPE_CONCAT(rt_type_registrar_, __LINE__){Name};    \
    void rt::TypeDescription<Class>::Describe([[maybe_unused]] ::rt::TypeBuilder<Class>& type)

// The specialisation is declared before the registrar, whose constructor needs it, and the braces
// after the macro become the body of Describe. There `type` is an EnumBuilder, as in
// type.Value("Left", Side::Left).
#define RT_REGISTER_ENUM(Enum, Name)                                                               \
    template <> struct rt::TypeDescription<Enum> {                                                 \
        static void Describe(::rt::EnumBuilder<Enum>& type);                                       \
    };                                                                                             \
    static const ::rt::TypeRegistrar<Enum> RT_TYPE_CONCAT(rt_type_registrar_, __LINE__){Name};     \
    void rt::TypeDescription<Enum>::Describe(::rt::EnumBuilder<Enum>& type)
