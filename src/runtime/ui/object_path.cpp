/*
 * Looks up scene objects by slash-separated path and reports where they appear on screen and what
 * text they show. Find tries the active scene's roots before the persistent scene's.
 */
#include "runtime/ui/object_path.h"

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/scene.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/text.h"

namespace rt {

GameObject* ObjectPath::Find(Engine& engine, std::string_view path) {
    // "Canvas/Panel/Ok" splits into "Canvas" and "Panel/Ok". Without a slash the whole path is the
    // root's name and the rest is empty, which selects the root itself.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (Transform* root : scene->RootTransforms()) {
            if (root->gameObject().Name() != first) continue;
            // A root that matches by name but lacks the rest does not end the search, as another
            // root may share its name.
            if (Transform* t = rest.empty() ? root : root->Find(rest)) return &t->gameObject();
        }
    }
    return nullptr;
}

glm::vec2 ObjectPath::ScreenPoint(const GameObject& object, glm::ivec2 screen) {
    // Canvases are fitted to the screen when drawn or hit; with nothing drawn yet, fit them now.
    for (Canvas* root : Canvas::Ordered()) root->Refresh(screen);
    glm::vec3 world = object.transform().Position();
    if (auto* r = dynamic_cast<const RectTransform*>(&object.transform())) {
        const Rect rect = r->GetRect();
        // The transform's position is its pivot, which need not be the middle: with pivot (0, 0)
        // and size 100 by 40 the centre is (50, 20) in local units.
        world = r->TransformPoint({rect.Center().x, rect.Center().y, 0});
    }
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const Camera cam = canvas ? canvas->ViewCamera(screen) : SceneCamera::MainCamera(screen);
    return cam.WorldToScreen({world.x, world.y});
}

std::optional<std::string> ObjectPath::TextOf(const GameObject& object) {
    const Text* t = object.GetComponent<Text>();
    if (!t) return std::nullopt;
    return t->GetText();
}

}  // namespace rt
