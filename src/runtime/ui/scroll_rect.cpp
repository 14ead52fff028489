/*
 * Scrolls content by changing its anchored y. A drag places the content from the finger's
 * position, while LateUpdate only measures the speed; once released, LateUpdate springs back,
 * snaps to the edge or coasts. Both ask OffsetFor how far the content is out of bounds and move it
 * through SetContentY, which tells the derived class and the listeners.
 */
#include "runtime/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/ui/pointer_event_data.h"
#include "runtime/ui/rect_transform.h"

namespace rt {

namespace {
// Past an edge the content follows the finger less and less, never beyond the viewport's size.
float RubberDelta(float overStretching, float viewSize) {
    // In a viewport of 400, pulling 100 too far shows about 48 and pulling 400 too far about 142.
    // The sign follows the pull.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring: e approximates exp(-x), which keeps long frames stable. The velocity
// is carried from call to call through the reference.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the target, so land on it with no speed instead of swinging back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// A rectangle's vertical extent in another rectangle's local units.
void Extent(const RectTransform& r, const RectTransform& in, float& lo, float& hi) {
    // Going through world space takes in any scale between the two rectangles.
    const auto corners = r.WorldCorners();
    lo = 1e30f;
    hi = -1e30f;
    for (const auto& c : corners) {
        const float y = in.WorldToLocalPoint({c.x, c.y}).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
}
}  // namespace

void ScrollRect::Awake() { gameObject().UseTransform<RectTransform>(); }

RectTransform& ScrollRect::Viewport() const {
    return m_viewport ? *m_viewport : *gameObject().UseTransform<RectTransform>();
}

uint32_t ScrollRect::HandledPointerEvents() const {
    return PointerEvent::InitializePotentialDrag | PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag;
}

float ScrollRect::ContentY() const { return m_content ? m_content->AnchoredPosition().y : 0; }

void ScrollRect::SetContentY(float y) {
    if (!m_content) return;
    const glm::vec2 p = m_content->AnchoredPosition();
    // An unchanged position notifies nobody, so a listener that sets the same value again does not
    // loop.
    if (p.y == y) return;
    m_content->SetAnchoredPosition({p.x, y});
    // Runs before the listeners, so a recycling list has already bound its views when they are
    // called.
    OnContentMoved();
    m_onValueChanged.Invoke({0, VerticalNormalizedPosition()});
}

// The result comes on top of delta. For a viewport from -200 to 200, content whose top would be at
// 100 gives +100, and long content whose bottom would be at -150 gives -50. Unrestricted movement
// has no bounds, so it gives 0.
float ScrollRect::OffsetFor(float delta) const {
    if (!m_content || m_movementType == ScrollMovement::Unrestricted) return 0;
    const RectTransform& view = Viewport();
    const Rect vr = view.GetRect();
    float lo, hi;
    Extent(*m_content, view, lo, hi);
    lo += delta;
    hi += delta;
    if (hi - lo <= vr.height) return vr.YMax() - hi;  // short content stays at the top
    if (hi < vr.YMax()) return vr.YMax() - hi;
    if (lo > vr.y) return vr.y - lo;
    return 0;
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!m_content) return 1;
    const RectTransform& view = Viewport();
    const Rect vr = view.GetRect();
    float lo, hi;
    Extent(*m_content, view, lo, hi);
    const float range = (hi - lo) - vr.height;
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    if (range <= 0) return 1;
    // With 1000 units of content in a viewport from -200 to 200 the range is 600: a bottom edge at
    // -800 gives 1, at -500 gives 0.5 and at -200 gives 0.
    return std::clamp((vr.y - lo) / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (!m_content) return;
    const RectTransform& view = Viewport();
    const Rect vr = view.GetRect();
    float lo, hi;
    Extent(*m_content, view, lo, hi);
    const float range = (hi - lo) - vr.height;
    if (range <= 0) return;
    // The inverse of the getter: finds where the bottom edge belongs for t, then moves by the
    // difference.
    const float wantLo = vr.y - std::clamp(t, 0.0f, 1.0f) * range;
    SetContentY(ContentY() + (wantLo - lo));
    m_velocity = {0, 0};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!m_content) return;
    m_dragging = true;
    // Measured in the viewport, which stays still while the content moves under the finger.
    m_pointerStart = Viewport().WorldToLocalPoint(data.WorldPosition());
    m_contentStart = ContentY();
    // Keeps the first speed sample from counting movement made before the drag.
    m_lastY = m_contentStart;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || !m_content) return;
    const glm::vec2 now = Viewport().WorldToLocalPoint(data.WorldPosition());
    // Worked out from the start of the drag rather than added up per event, so the rubber effect
    // does not accumulate.
    float y = m_contentStart + (now.y - m_pointerStart.y);
    const float offset = OffsetFor(y - ContentY());
    if (offset != 0) {
        y += offset;
        // The offset has put y on the edge; this gives back the reduced stretch. At 100 too far in
        // a viewport of 400, the content rests about 48 past the edge.
        if (m_movementType == ScrollMovement::Elastic) y -= RubberDelta(offset, Viewport().GetRect().height);
    }
    SetContentY(y);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

// A drag cut short by disabling must not go on when the object is enabled again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!m_content) return;
    const float dt = Time::UnscaledDeltaTime();
    const float y = ContentY();
    if (m_dragging) {
        if (m_inertia && dt > 0) {
            const float v = (y - m_lastY) / dt;
            // Blends towards the latest speed, about a sixth per frame at 60 frames a second, so
            // one uneven frame does not decide the flick. The cap stops long frames from
            // overshooting.
            m_velocity.y += (v - m_velocity.y) * std::min(1.0f, dt * 10);
        }
        m_lastY = y;
        return;
    }
    if (dt <= 0) return;
    const float offset = OffsetFor(0);
    if (offset != 0 && m_movementType == ScrollMovement::Elastic) {
        // The flick's speed feeds the spring, so fast content can run further out before it
        // returns.
        float speed = m_velocity.y;
        float next = SmoothDamp(y, y + offset, speed, m_elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        // Lands exactly on the edge, or the spring would keep making tiny moves.
        if (std::abs(next - (y + offset)) < 0.01f) next = y + offset;
        m_velocity.y = speed;
        SetContentY(next);
        return;
    }
    if (offset != 0 && m_movementType == ScrollMovement::Clamped) {
        m_velocity = {0, 0};
        SetContentY(y + offset);
        return;
    }
    if (m_inertia && m_velocity.y != 0) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // 1000 units a second drop to 135.
        m_velocity.y *= std::pow(m_decelerationRate, dt);
        if (std::abs(m_velocity.y) < 1) m_velocity.y = 0;
        float next = y + m_velocity.y * dt;
        if (m_movementType == ScrollMovement::Clamped) {
            // Checks the next position before moving, so clamped content stops at the edge.
            // Elastic content may cross it and is pulled back from the next frame.
            const float o = OffsetFor(next - y);
            if (o != 0) {
                next += o;
                m_velocity.y = 0;
            }
        }
        SetContentY(next);
    } else {
        m_velocity.y = 0;
    }
}

}  // namespace rt

RT_REGISTER_ENUM(rt::ScrollMovement, "rt.ScrollMovement") {
    type.Value("Unrestricted", rt::ScrollMovement::Unrestricted)
        .Value("Elastic", rt::ScrollMovement::Elastic)
        .Value("Clamped", rt::ScrollMovement::Clamped);
}
// Only settings are registered; drag state and velocity start afresh.
RT_REGISTER_TYPE(rt::ScrollRect, "rt.ScrollRect") {
    type.Field("m_content", &rt::ScrollRect::m_content);
    type.Field("m_viewport", &rt::ScrollRect::m_viewport);
    type.Field("m_movementType", &rt::ScrollRect::m_movementType);
    type.Field("m_elasticity", &rt::ScrollRect::m_elasticity);
    type.Field("m_inertia", &rt::ScrollRect::m_inertia);
    type.Field("m_decelerationRate", &rt::ScrollRect::m_decelerationRate);
}
