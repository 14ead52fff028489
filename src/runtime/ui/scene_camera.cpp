/*
 * Keeps the enabled cameras in the order they were enabled and treats the front one as the main
 * camera. Disabling it promotes the next; with none left, MainCamera falls back to the default
 * view.
 */
#include "runtime/ui/scene_camera.h"

#include <algorithm>
#include <vector>

#include "runtime/core/game_object.h"

namespace rt {

namespace {
// Built on first use, whatever the static initialisation order. The pointers do not own their
// cameras, so OnDisable must remove each one.
std::vector<SceneCamera*>& Cameras() {
    static std::vector<SceneCamera*> list;
    return list;
}
}  // namespace

SceneCamera* SceneCamera::Main() { return Cameras().empty() ? nullptr : Cameras().front(); }

Camera SceneCamera::MainCamera(glm::ivec2 viewport) {
    if (SceneCamera* c = Main()) return c->View(viewport);
    return DefaultCamera(viewport);
}

Camera SceneCamera::View(glm::ivec2 viewport) const {
    const glm::vec3 p = transform().Position();
    return Camera({p.x, p.y}, m_orthographicSize, viewport);
}

void SceneCamera::OnEnable() { Cameras().push_back(this); }
void SceneCamera::OnDisable() {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace rt

RT_REGISTER_TYPE(rt::SceneCamera, "rt.SceneCamera") {
    type.Field("m_orthographicSize", &rt::SceneCamera::m_orthographicSize);
    type.Field("m_backgroundColor", &rt::SceneCamera::m_backgroundColor);
}
