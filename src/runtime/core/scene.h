#pragma once
#include <string>
#include <vector>

namespace rt {

class Transform;
class GameObject;

// A loaded scene: its root objects in order. Objects kept across loads live in the engine's
// persistent scene.
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    const std::vector<Transform*>& RootTransforms() const { return m_roots; }
    std::vector<GameObject*> RootObjects() const;
    bool IsLoaded() const { return m_loaded; }

private:
    std::string m_name;
    std::vector<Transform*> m_roots;
    bool m_loaded = true;
    friend class GameObject;
    friend class Engine;
};

}  // namespace rt
