#pragma once
#include <string>

#include "runtime/core/game_object.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"
#include "support/harness_ui.h"

namespace ui_test {

// A screen canvas at the reference resolution (1 canvas unit = 1 pixel, y up from the centre).
inline rt::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    rt::GameObject* go = rt::GameObject::Create(name);
    go->AddComponent<rt::Canvas>()->SetSortingOrder(sortingOrder);
    return go;
}

// A rectangle of `size` centred at `centre` (canvas units from the parent's centre).
inline rt::GameObject* MakeRect(const std::string& name, rt::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    rt::GameObject* go = rt::GameObject::Create(name, parent);
    auto* r = go->UseTransform<rt::RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(centre);
    return go;
}

inline rt::UiImage* MakeImage(const std::string& name, rt::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    return MakeRect(name, parent, centre, size)->AddComponent<rt::UiImage>();
}

// Canvas units (from the screen centre, y up) to frame pixels at 1080 x 1920.
inline glm::vec2 Px(glm::vec2 canvas) { return {540 + canvas.x, 960 - canvas.y}; }

}  // namespace ui_test
