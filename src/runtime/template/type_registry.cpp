/*
 * Turns the list of registrations linked at start-up into lookups by name and by C++ type, and
 * builds descriptions on demand. A lookup takes the registry lock, indexes the list if that has
 * not happened yet, then returns a stored description or runs the registered function to make one.
 * The list is indexed once, so registrations have to be linked before the first lookup. Asset
 * loaders share the lock but not the index, and can be set at any time.
 */
#include "runtime/template/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "runtime/core/debug_log.h"

namespace rt {

namespace {

// Constant-initialised, so registrations from any translation unit may run before this file's.
constinit TypeRegistry::Registration* g_pending = nullptr;

// Descriptions are built lazily under one lock: a scene's preparation may look types up on a
// worker while the main thread does too.
struct Registry {
    // Recursive because a description looks up its base classes, and reports missing ones through
    // NameOf, while the same thread already holds the lock.
    std::recursive_mutex mutex;
    bool indexed = false;
    std::unordered_map<std::type_index, TypeRegistry::Registration*> byType;
    std::unordered_map<std::string, TypeRegistry::Registration*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> types;
    std::unordered_map<std::type_index, const EnumInfo*> enums;
    // Deques, since appending to them leaves existing elements in place; the maps and callers keep
    // pointers to these.
    std::deque<TypeInfo> typeStore;
    std::deque<EnumInfo> enumStore;
    std::unordered_map<std::type_index, TypeRegistry::AssetLoader> loaders;

    void Index() {
        if (indexed) return;
        indexed = true;
        for (auto* r = g_pending; r; r = r->next) {
            const std::type_index type(r->type());
            // A node enters both maps or neither, so a repeated name or a repeated C++ type drops
            // the whole registration.
            if (byName.count(r->name) || byType.count(type)) {
                DebugLog::Error(std::string("Type '") + r->name + "' is registered twice; the first registration is kept.");
                continue;
            }
            byName.emplace(r->name, r);
            byType.emplace(type, r);
        }
    }

    // Runs the description of `r` once; null for an enum registration.
    const TypeInfo* Describe(TypeRegistry::Registration* r) {
        if (!r->describe) return nullptr;
        const std::type_index type(r->type());
        if (auto it = types.find(type); it != types.end()) return it->second;
        TypeInfo& info = typeStore.emplace_back();
        info.name = r->name;
        info.type = type;
        // Published before describing so a broken cycle of bases cannot recurse forever.
        types.emplace(type, &info);
        // Naming a base re-enters Describe and appends to typeStore. The base is complete before
        // its fields are copied, except in a cycle, where the half-filled entry is returned.
        r->describe(info);
        return &info;
    }

    // Null for a class registration. An enum has no bases to come back for, so it can be published
    // after it is filled.
    const EnumInfo* DescribeEnum(TypeRegistry::Registration* r) {
        if (!r->describeEnum) return nullptr;
        const std::type_index type(r->type());
        if (auto it = enums.find(type); it != enums.end()) return it->second;
        EnumInfo& info = enumStore.emplace_back();
        info.name = r->name;
        info.type = type;
        r->describeEnum(info);
        enums.emplace(type, &info);
        return &info;
    }
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

// The first match wins, so a name described twice resolves to the earlier entry, such as a base's
// field when the base was named first.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const auto& op : operations)
        if (op.name == operation) return &op;
    return nullptr;
}

// One flat scan is enough because `bases` already holds the whole chain, not just the direct
// bases.
bool TypeInfo::Is(std::string_view typeName) const {
    if (name == typeName) return true;
    for (const auto& b : bases)
        if (b == typeName) return true;
    return false;
}

std::optional<int64_t> EnumInfo::Find(std::string_view value) const {
    for (const auto& [n, v] : values)
        if (n == value) return v;
    return std::nullopt;
}

// When two names share a value, the one described first is returned: with {"None", 0} and
// {"Empty", 0}, 0 gives "None", although Find accepts both.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// Takes no lock and allocates nothing. The list keeps the node's address, so the node needs static
// lifetime.
void TypeRegistry::Enqueue(Registration& registration) {
    registration.next = g_pending;
    g_pending = &registration;
}

// Null for an unknown name and also for the name of an enum.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.Index();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : r.Describe(it->second);
}

// Types already described are answered from `types` without going through their registration
// again.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.Index();
    if (auto t = r.types.find(type); t != r.types.end()) return t->second;
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : r.Describe(it->second);
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.Index();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : r.DescribeEnum(it->second);
}

// The demangler returns a malloc'd buffer, copied into the string before it is freed. On failure
// the raw type name is used, and freeing null is harmless.
std::string TypeRegistry::NameOf(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    r.Index();
    auto it = r.byType.find(type);
    if (it != r.byType.end()) return it->second->name;
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// An empty loader erases the entry, so a stored loader can be called without testing it.
void TypeRegistry::SetAssetLoader(std::type_index type, AssetLoader loader) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    if (loader) r.loaders[type] = std::move(loader);
    else r.loaders.erase(type);
}

bool TypeRegistry::HasAssetLoader(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    return r.loaders.count(type) != 0;
}

// Null when the class has no loader. The loader is copied out because SetAssetLoader may replace
// the stored one as soon as the lock is released.
std::shared_ptr<void> TypeRegistry::LoadAsset(std::type_index type, const std::string& path) {
    AssetLoader loader;
    {
        Registry& r = State();
        std::lock_guard lock(r.mutex);
        auto it = r.loaders.find(type);
        if (it == r.loaders.end()) return nullptr;
        loader = it->second;  // called unlocked: a loader may load templates that look types up
    }
    return loader(path);
}

void TypeRegistry::ReportMissingBase(const std::string& type, std::type_index base) {
    DebugLog::Error("Type '" + type + "' names base class " + NameOf(base) + ", which is not registered.");
}

}  // namespace rt
