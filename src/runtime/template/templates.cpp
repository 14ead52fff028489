/*
 * Turns JSON template files into prefabs, hands out copies of them and builds scenes from them.
 * Instantiate goes through Load, which answers from the cache or parses the file and builds its
 * tree under the holder object; a template asset field comes back into Load through the loader
 * that Install registers. Scene templates bypass both the cache and the holder: they are parsed in
 * the prepare step and built in the build step. The mutex guards the root override alone, so calls
 * that touch the cache, the holder or the loading stack belong on one thread.
 */
#include "runtime/template/templates.h"

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/core/debug_log.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/template/object_copier.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/template_writer.h"
#include "runtime/template/type_registry.h"

namespace rt {

namespace {

struct State {
    std::mutex rootMutex;  // the root is read by scene preparation on a worker
    std::optional<std::string> root;  // the runtime's resource root unless set
    // Prefabs die with their engine; a dead handle means "load again".
    std::unordered_map<std::string, Ref<GameObject>> cache;
    Ref<GameObject> holder;
    std::vector<std::string> loading;  // paths being built, to refuse a template that contains itself
};

// Built on the first call, so code that runs during static initialisation of another source file
// can use it.
State& S() {
    static State state;
    return state;
}

// Makes both spellings of a path share one cache entry: "UI/Result.json" has 14 characters and is
// cut to the 9 of "UI/Result". A bare ".json" is left alone, since cutting it would leave an empty
// key.
std::string Key(std::string_view path) {
    std::string key(path);
    if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
    return key;
}

// A holder that died with its engine reads as null here, so the next engine gets a fresh one.
GameObject* Holder() {
    State& s = S();
    if (GameObject* h = s.holder.Get()) return h;
    GameObject* h = GameObject::Create("Templates", nullptr, false);
    GameObject::DontDestroyOnLoad(h);
    s.holder = h;
    return h;
}

// An engine that already has a cloner keeps it, and then the template asset loader is not set here
// either.
void EnsureInstalled() {
    if (Engine* e = Engine::Current(); e && !e->GetCloner()) Templates::Install(*e);
}

}  // namespace

// The cloner belongs to the engine, the asset loader to the process-wide registry; installing on a
// second engine replaces the loader with an equal one.
void Templates::Install(Engine& engine) {
    engine.SetCloner([](const GameObject& original, Transform* parent) { return ObjectCopier::Copy(original, parent); });
    TypeRegistry::SetAssetLoader<GameObject>([](const std::string& path) -> std::shared_ptr<GameObject> {
        GameObject* prefab = Load(path);
        // Not owning: the prefab lives as long as the engine, which outlives its objects' fields.
        return prefab ? std::shared_ptr<GameObject>(prefab->Life(), prefab) : nullptr;
    });
}

void Templates::SetResourceRoot(std::string root) {
    std::lock_guard lock(S().rootMutex);
    S().root = std::move(root);
}

void Templates::ResetResourceRoot() {
    std::lock_guard lock(S().rootMutex);
    S().root.reset();
}

// Returns a copy made under the lock, so the caller holds no reference into guarded state.
std::optional<std::string> Templates::ResourceRootOverride() {
    std::lock_guard lock(S().rootMutex);
    return S().root;
}

std::string Templates::ResourceRoot() {
    std::lock_guard lock(S().rootMutex);
    return S().root ? *S().root : Paths::ResourceRoot().string();
}

// The path is checked before the disk is touched, and the error_code overload turns a file system
// failure into false instead of an exception.
bool Templates::Exists(std::string_view path) {
    if (!Resources::IsSafePath(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(ResourceRoot()) / (Key(path) + ".json"), ec);
}

// The result stays owned by the engine. Failures are not cached, so a later call for the same path
// tries the file again.
GameObject* Templates::Load(std::string_view path) {
    if (!Engine::Current()) {
        DebugLog::Error("Template " + std::string(path) + " not loaded: there is no engine.");
        return nullptr;
    }
    EnsureInstalled();
    State& s = S();
    const std::string key = Key(path);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        if (GameObject* prefab = it->second.Get()) return prefab;
        // Dropped before the reload, so a load that fails leaves no dead entry behind.
        s.cache.erase(it);
    }
    // The cache cannot catch this, because a path enters it only after its tree is built. If A
    // holds B and B holds A, the stack is [A, B] when A is asked for again; B is then finished,
    // and cached, without its inner A.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        DebugLog::Error("Template " + key + " contains itself; the inner copy is left out.");
        return nullptr;
    }
    auto doc = TemplateDocument::FromFile(ResourceRoot(), key);
    if (!doc->Ok()) {
        DebugLog::Error("Template " + key + " not loaded: " + doc->Error() + ".");
        return nullptr;
    }
    // Push and pop must enclose Build, which may re-enter Load. Nested loads pop their own keys
    // first, so pop_back removes this one. They may also insert into the cache, so no iterator is
    // held across the call.
    s.loading.push_back(key);
    std::vector<GameObject*> roots = TemplateBuilder(*doc).Build(&Holder()->transform());
    s.loading.pop_back();
    if (roots.empty()) return nullptr;
    if (roots.size() > 1) {
        DebugLog::Error("Template " + key + " has " + std::to_string(roots.size()) +
                        " roots; an object template uses the first.");
        // With three roots, the second and third are destroyed at once and the first becomes the
        // prefab.
        for (size_t i = 1; i < roots.size(); ++i) Object::DestroyImmediate(roots[i]);
    }
    s.cache[key] = roots[0];
    return roots[0];
}

// Load comes first also because it installs the cloner on an engine that has none.
GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
    GameObject* prefab = Load(path);
    return prefab ? GameObject::Instantiate(*prefab, parent) : nullptr;
}

// Both callbacks outlive this call, so they capture the path by value. A root set later does not
// reach the preparation, but the fallback read in the build step uses the root of that moment.
void Templates::RegisterScene(Engine& engine, const std::string& name, const std::string& path) {
    using Doc = std::shared_ptr<const TemplateDocument>;
    SceneSource source;
    // The root is read here, on the main thread; the worker only parses.
    source.prepare = [path, root = ResourceRoot()]() -> std::any { return TemplateDocument::FromFile(root, path); };
    source.build = [path](Scene&, std::any& prepared) {
        EnsureInstalled();
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, which leads to the fallback below.
        Doc* doc = std::any_cast<Doc>(&prepared);
        // A plain load without a preparation result reads the file here.
        Doc loaded = doc && *doc ? *doc : TemplateDocument::FromFile(ResourceRoot(), path);
        if (!loaded->Ok()) {
            DebugLog::Error("Scene template " + path + " not loaded: " + loaded->Error() + ".");
            return;
        }
        // Unlike Load, this keeps all the roots of the document.
        TemplateBuilder(*loaded).Build(nullptr);
    };
    engine.RegisterScene(name, std::move(source));
}

std::string Templates::Save(const GameObject& root) { return TemplateWriter::Write(root); }

// Pointers returned by earlier Load calls must not be used after this. The holder stays and is
// reused.
void Templates::ClearCache() {
    State& s = S();
    for (auto& [key, ref] : s.cache)
        if (GameObject* prefab = ref.Get()) Object::DestroyImmediate(prefab);
    s.cache.clear();
}

}  // namespace rt
