#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace rt {

class Engine;
class GameObject;

// Objects named by path from a root of the active (or persistent) scene, "Canvas/Panel/Ok", as
// scripts and tests name them; and what a scripted pointer needs to know about them.
class ObjectPath {
public:
    static GameObject* Find(Engine& engine, std::string_view path);
    // The screen point (frame pixels, y down) at the centre of an object's rectangle, or of its
    // position when it has none.
    static glm::vec2 ScreenPoint(const GameObject& object, glm::ivec2 screen);
    // The text an object's Text component shows; nullopt without one.
    static std::optional<std::string> TextOf(const GameObject& object);
};

}  // namespace rt
