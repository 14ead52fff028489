/*
 * Turns pointer samples into events on scene objects. Process feeds each sample to PointerDown,
 * PointerMove or PointerUp; presses and moves are ray-cast through the canvases, and the target is
 * found by climbing from the object hit to the nearest one with a live handler, whose handlers
 * Execute then calls. The steps share m_pointer, which carries the press, drag and hover targets
 * from one sample to the next, so samples must be handled in order. A press moved past the drag
 * threshold can no longer end in a click.
 */
#include "runtime/ui/event_system.h"

#include <algorithm>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/ui/canvas.h"

namespace rt {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

bool Live(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
    return c.gameObject().ActiveInHierarchy();
}
}  // namespace

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() { Systems().push_back(this); }
void EventSystem::OnDisable() {
    // Ends a press in progress while this system is still listed, so its targets get their Up and
    // EndDrag.
    CancelPointer();
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int EventSystem::PixelDragThreshold() const {
    // An explicit pixel value wins and may be 0; the physical distance becomes at least 1 pixel.
    if (m_pixelDragThreshold) return std::max(0, *m_pixelDragThreshold);
    return std::max(1, Screen::CentimetresToPixels(m_dragThresholdCm));
}

GameObject* EventSystem::FindHandlerObject(GameObject* start, PointerEvent kind) {
    // The start object itself counts and the nearest match wins, so a child's handler hides its
    // ancestors'.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && h->Handles(kind) && Live(*c)) return &t->gameObject();
        }
    }
    return nullptr;
}

bool EventSystem::Execute(GameObject* target, PointerEvent kind, PointerEventData& data) {
    if (!target) return false;
    // A handler may add or remove components; collect first.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && h->Handles(kind) && Live(*c)) handlers.emplace_back(c.get());
    }
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        // An earlier handler in this loop may have destroyed or disabled this component, so it is
        // checked again just before its call.
        if (!c || !Live(*c)) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (kind) {
            case PointerEvent::Down: h->OnPointerDown(data); break;
            case PointerEvent::Up: h->OnPointerUp(data); break;
            case PointerEvent::Click: h->OnPointerClick(data); break;
            case PointerEvent::InitializePotentialDrag: h->OnInitializePotentialDrag(data); break;
            case PointerEvent::BeginDrag: h->OnBeginDrag(data); break;
            case PointerEvent::Drag: h->OnDrag(data); break;
            case PointerEvent::EndDrag: h->OnEndDrag(data); break;
            case PointerEvent::Enter: h->OnPointerEnter(data); break;
            case PointerEvent::Exit: h->OnPointerExit(data); break;
        }
    }
    return !handlers.empty();
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    const glm::ivec2 frame = Screen::Size();
    auto canvases = Canvas::Ordered();
    // Canvases come in draw order and each appends its hits top first, so walking them backwards
    // leaves the topmost hit at the front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->Raycast(screen, frame, out);
}

bool EventSystem::IsPointerOverGameObject() const {
    RaycastAll(Input::PointerPosition(), m_hits);
    return !m_hits.empty();
}

GameObject* EventSystem::TopHit(glm::vec2 pos, RaycastResult& hit) const {
    RaycastAll(pos, m_hits);
    hit = m_hits.empty() ? RaycastResult{} : m_hits.front();
    return hit.gameObject;
}

void EventSystem::Process() {
    for (const PointerSample& s : Input::PointerSamples()) {
        switch (s.action) {
            case PointerAction::Down: PointerDown(s.position); break;
            case PointerAction::Move: PointerMove(s.position); break;
            case PointerAction::Up:
                PointerUp(s.position);
                // A lifted finger no longer points at anything, so it leaves what it was over; a
                // mouse keeps its hover.
                if (s.touch) UpdateHover(nullptr);
                break;
        }
    }
}

void EventSystem::UpdateHover(GameObject* top) {
    GameObject* old = m_pointer.pointerEnter.Get();
    if (old == top) return;
    // Exit what is no longer under the pointer (leaf first), enter what now is.
    std::vector<GameObject*> now;
    for (Transform* t = top ? &top->transform() : nullptr; t; t = t->Parent()) now.push_back(&t->gameObject());
    // Both passes stop at the first shared ancestor: going from A to B under the same panel, A
    // gets Exit, B gets Enter and the panel gets neither.
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->Parent()) {
        if (std::find(now.begin(), now.end(), &t->gameObject()) != now.end()) break;
        Execute(&t->gameObject(), PointerEvent::Exit, m_pointer);
    }
    std::vector<GameObject*> before;
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->Parent()) before.push_back(&t->gameObject());
    // Set between the two passes, so Exit handlers still read the old object here and Enter
    // handlers the new one.
    m_pointer.pointerEnter = top;
    for (GameObject* o : now) {
        if (std::find(before.begin(), before.end(), o) != before.end()) break;
        Execute(o, PointerEvent::Enter, m_pointer);
    }
}

void EventSystem::PointerDown(glm::vec2 pos) {
    if (m_pointer.pressed) PointerUp(m_pointer.position);  // a lost release
    m_pointer.delta = {0, 0};
    m_pointer.position = m_pointer.pressPosition = pos;
    RaycastResult hit;
    GameObject* top = TopHit(pos, hit);
    m_pointer.pointerCurrentRaycast = m_pointer.pointerPressRaycast = hit;
    m_pointer.camera = hit.canvas ? hit.canvas->ViewCamera(Screen::Size()) : Camera({0, 0}, 9.6f, Screen::Size());
    // Hover is updated before the press, so a finger that was over nothing brings Enter before
    // Down.
    UpdateHover(top);
    m_pointer.pressed = true;
    m_pointer.dragging = false;
    m_pointer.eligibleForClick = true;
    m_pointer.useDragThreshold = true;
    m_pointer.rawPointerPress = top;

    GameObject* press = FindHandlerObject(top, PointerEvent::Down);
    // With no Down handler at or above the hit, the nearest Click handler becomes the press
    // target.
    if (press) Execute(press, PointerEvent::Down, m_pointer);
    else press = FindHandlerObject(top, PointerEvent::Click);
    const float now = Time::UnscaledTime();
    if (press && press == m_pointer.pointerPress.Get() && now - m_pointer.clickTime < 0.3f) ++m_pointer.clickCount;
    else m_pointer.clickCount = 1;
    m_pointer.clickTime = now;
    m_pointer.pointerPress = press;

    // Looked up apart from the press, so a child can take the press while an ancestor takes the
    // drag.
    GameObject* drag = FindHandlerObject(top, PointerEvent::Drag);
    m_pointer.pointerDrag = drag;
    if (drag) Execute(drag, PointerEvent::InitializePotentialDrag, m_pointer);
}

void EventSystem::PointerMove(glm::vec2 pos) {
    m_pointer.delta = pos - m_pointer.position;
    m_pointer.position = pos;
    RaycastResult hit;
    GameObject* top = TopHit(pos, hit);
    m_pointer.pointerCurrentRaycast = hit;
    UpdateHover(top);
    if (!m_pointer.pressed) return;

    const glm::vec2 moved = pos - m_pointer.pressPosition;
    const float threshold = static_cast<float>(PixelDragThreshold());
    const float moved2 = moved.x * moved.x + moved.y * moved.y;
    // Compared as squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // counts as past.
    const bool past = m_pointer.useDragThreshold ? moved2 >= threshold * threshold : moved2 > 0;
    if (!m_pointer.dragging && past) {
        m_pointer.eligibleForClick = false;
        if (GameObject* drag = m_pointer.pointerDrag.Get()) {
            Execute(drag, PointerEvent::BeginDrag, m_pointer);
            m_pointer.dragging = true;
            // When the press and drag targets differ, the press ends here; clearing it keeps
            // PointerUp from sending Up a second time.
            if (GameObject* press = m_pointer.pointerPress.Get(); press && press != drag) {
                Execute(press, PointerEvent::Up, m_pointer);
                m_pointer.pointerPress = nullptr;
                m_pointer.rawPointerPress = nullptr;
            }
        }
    }
    if (m_pointer.dragging && m_pointer.delta != glm::vec2(0))
        if (GameObject* drag = m_pointer.pointerDrag.Get()) Execute(drag, PointerEvent::Drag, m_pointer);
}

void EventSystem::PointerUp(glm::vec2 pos) {
    // A release at a new position is first played as a move, which may still start a drag and
    // cancel the click.
    if (pos != m_pointer.position) PointerMove(pos);
    if (!m_pointer.pressed) return;
    m_pointer.pressed = false;
    GameObject* press = m_pointer.pointerPress.Get();
    if (press) Execute(press, PointerEvent::Up, m_pointer);
    if (m_pointer.eligibleForClick) {
        // The press target takes the click if it handles clicks itself; otherwise the search
        // climbs from the object first hit, so a Down handler without Click does not swallow an
        // ancestor's click.
        GameObject* clicked = press && FindHandlerObject(press, PointerEvent::Click) == press
                                  ? press
                                  : FindHandlerObject(m_pointer.rawPointerPress.Get(), PointerEvent::Click);
        if (clicked) Execute(clicked, PointerEvent::Click, m_pointer);
    }
    if (m_pointer.dragging)
        if (GameObject* drag = m_pointer.pointerDrag.Get()) Execute(drag, PointerEvent::EndDrag, m_pointer);
    m_pointer.dragging = false;
    m_pointer.eligibleForClick = false;
    m_pointer.pointerPress = nullptr;
    m_pointer.rawPointerPress = nullptr;
    m_pointer.pointerDrag = nullptr;
}

void EventSystem::CancelPointer() {
    if (!m_pointer.pressed) return;
    // With the click ruled out and the position unchanged, PointerUp sends only Up and, when
    // dragging, EndDrag.
    m_pointer.eligibleForClick = false;
    PointerUp(m_pointer.position);
}

}  // namespace rt

RT_REGISTER_TYPE(rt::EventSystem, "rt.EventSystem") {
    type.Field("m_dragThresholdCm", &rt::EventSystem::m_dragThresholdCm);
}
