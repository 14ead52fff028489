#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Engine;
class GameObject;
class Transform;

// Object templates by resource path ("UI/Result" is "<resource root>/UI/Result.json").
// A loaded template is a prefab: an object tree kept under an inactive holder in the engine's
// persistent scene, cached by path, never awake. Instantiating copies it field by field.
class Templates {
public:
    // Installs the field-by-field copier as the engine's cloner and the loader of template
    // assets (AssetRef<GameObject> fields). Loading a template does it too, if not done.
    static void Install(Engine& engine);

    // Templates come from the runtime's resource root (rt::Paths) unless a root is set here
    // (tests, tools).
    static void SetResourceRoot(std::string root);
    // Back to the runtime's resource root.
    static void ResetResourceRoot();
    static std::string ResourceRoot();
    // The root set here, if any.
    static std::optional<std::string> ResourceRootOverride();

    // A template file is there for `path` (a path that leaves the root never is).
    static bool Exists(std::string_view path);

    // The prefab at `path`, loaded on first use; null (and an Error line) when it is missing
    // or not JSON.
    static GameObject* Load(std::string_view path);
    // A live copy of the prefab at `path` under `parent` (or a root of the active scene).
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // A scene built from the template at `path`: the file is read and parsed while the load is
    // prepared (on a worker), the objects are built when the scene activates. The template's
    // roots become the scene's roots.
    static void RegisterScene(Engine& engine, const std::string& name, const std::string& path);

    // Writes an object tree (one root) as template JSON; references outside it are written as null.
    static std::string Save(const GameObject& root);

    // Forgets loaded prefabs (and destroys them), so the next Load reads the files again.
    static void ClearCache();
};

}  // namespace rt
