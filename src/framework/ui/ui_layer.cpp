/*
 * Runs a screen's life from opening to closing. Open stores the arguments, starts a fade and slide
 * where the layer uses them, and calls OnOpen without waiting for the animation. Close works the
 * other way round: OnClose runs only when the closing fade completes, or immediately if there is
 * none, and it notifies the manager before the closed callback. The two tweens are members so that
 * a closing can stop an opening still in progress.
 */
#include "framework/ui/ui_layer.h"

#include "framework/tween/tweener.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_sound.h"
#include "runtime/core/game_object.h"
#include "runtime/core/transform.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/rect_transform.h"

namespace Kestu::UI {

void UILayer::Awake() {
    m_transform = &transform();
    // When the template names no content part, the slide moves the whole screen.
    if (!m_contentTransform) m_contentTransform = m_transform;
    m_canvasGroup = gameObject().GetComponent<rt::CanvasGroup>();
}

void UILayer::Start() { m_isStarted = true; }

void UILayer::Open(const ArgumentList& args) {
    // Stored before OnOpen is called because overrides read Arguments() there.
    m_arguments = args;
    rt::CanvasGroup* group = m_canvasGroup.Get();
    // The canvas group is needed for the slide too: without one the layer appears at once, in
    // place.
    if (m_layerType != Type::Hud && m_usingOpenAnimation && group) {
        m_alphaTween.Kill();
        group->SetAlpha(0);
        m_alphaTween = rt::Tweens::To<float>(
                           group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                           m_openDuration)
                           .SetEase(m_openEaseType)
                           .SetRealTime();
        if (m_usingDefaultAnimation && m_contentTransform) {
            m_slideTween.Kill();
            // The resting height is read before the content is moved: from 0 it starts at -30 and
            // slides back up to 0.
            const float restY = ContentY();
            SetContentY(restY - OPEN_SLIDE);
            m_slideTween = SlideContentTo(restY, m_openDuration, m_openEaseType);
        }
    }
    // Cleared before OnOpen so that an override may call Close from there; with the flag still
    // set, that Close would be ignored.
    m_isClosing = false;
    OnOpen();
}

void UILayer::OnOpen() { UISound::Play(m_openClipName); }

void UILayer::Close() {
    if (m_isClosing) return;
    m_isClosing = true;
    UISound::Play(m_closeClipName);
    rt::CanvasGroup* group = m_canvasGroup.Get();
    if (m_layerType == Type::Hud || !m_usingCloseAnimation || !group) {
        // Here OnClose runs inside Close, so an override that does its own work before calling the
        // base does it while the layer is still open on either path.
        OnClose();
        return;
    }
    // An opening still under way would fight the closing one.
    m_alphaTween.Kill();
    m_slideTween.Kill();
    // The fade finishes in a later frame, so its completion holds a Ref and skips OnClose if the
    // layer no longer resolves.
    rt::Ref<UILayer> self(this);
    m_alphaTween = rt::Tweens::To<float>(
                       group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                       m_closeDuration)
                       .SetEase(m_closeEaseType)
                       .SetRealTime()
                       .OnComplete([self] {
                           if (UILayer* layer = self.Get()) layer->OnClose();
                       });
    // The slide starts from wherever the content is now: an opening stopped at -12 ends at -32. It
    // carries no completion of its own, so closing does not depend on it.
    if (m_usingDefaultAnimation && m_contentTransform)
        m_slideTween = SlideContentTo(ContentY() - CLOSE_SLIDE, m_closeDuration, m_closeEaseType);
}

void UILayer::OnClose() {
    // The callback below still runs when no manager exists. Members are read after the manager
    // returns, so the manager's OnClose must not destroy this layer on the spot.
    if (UIManager* manager = UIManager::IsValidInstance() ? UIManager::Instance() : nullptr) manager->OnClose(this);
    // Taking the callback out before running it means that it runs once, and that it can set a new
    // OnClosedCallback without having it wiped afterwards.
    Callback callback = std::move(OnClosedCallback);
    OnClosedCallback = nullptr;
    if (callback) callback();
}

// A rectangle slides by its anchored position: a screen made this frame has no layout yet, so its
// local position is not where it will be drawn.
float UILayer::ContentY() const {
    if (auto* rect = dynamic_cast<rt::RectTransform*>(m_contentTransform)) return rect->AnchoredPosition().y;
    return m_contentTransform->LocalPosition().y;
}

void UILayer::SetContentY(float y) {
    if (auto* rect = dynamic_cast<rt::RectTransform*>(m_contentTransform)) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        return;
    }
    glm::vec3 p = m_contentTransform->LocalPosition();
    // Only y changes, so a horizontal offset or depth given to the content survives the slide.
    m_contentTransform->SetLocalPosition({p.x, y, p.z});
}

rt::Tween UILayer::SlideContentTo(float y, float duration, rt::Ease ease) {
    rt::Ref<UILayer> self(this);
    // The tween is bound to the content's object, while both accessors go through a Ref to the
    // layer, which may stop resolving before the tween ends.
    return rt::Tweens::To<float>(
               &m_contentTransform->gameObject(), [self] { return self ? self->ContentY() : 0.0f; },
               [self](float v) {
                   if (UILayer* layer = self.Get()) layer->SetContentY(v);
               },
               y, duration)
        .SetEase(ease)
        .SetRealTime();
}

void UILayer::PlayDefaultTweener(bool isForward) {
    for (auto& ref : m_defaultTweeners) {
        Tween::Tweener* tweener = ref.Get();
        if (!tweener) continue;
        // Rewinding comes first in both directions, so a tweener that has already finished can run
        // again.
        tweener->ResetToBeginning();
        tweener->Play(isForward);
    }
}

}  // namespace Kestu::UI

RT_REGISTER_ENUM(Kestu::UI::UILayer::Type, "Kestu.UI.UILayer.Type") {
    type.Value("Hud", Kestu::UI::UILayer::Type::Hud)
        .Value("Popup", Kestu::UI::UILayer::Type::Popup)
        .Value("Tip", Kestu::UI::UILayer::Type::Tip);
}

RT_REGISTER_TYPE(Kestu::UI::UILayer, "Kestu.UI.UILayer") {
    using L = Kestu::UI::UILayer;
    type.Field("m_layerType", &L::m_layerType);
    type.Field("m_closeByBackkey", &L::m_closeByBackkey);
    type.Field("m_contentTransform", &L::m_contentTransform);
    type.Field("m_usingDefaultAnimation", &L::m_usingDefaultAnimation);
    type.Field("m_usingOpenAnimation", &L::m_usingOpenAnimation);
    type.Field("m_usingCloseAnimation", &L::m_usingCloseAnimation);
    type.Field("m_openDuration", &L::m_openDuration);
    type.Field("m_closeDuration", &L::m_closeDuration);
    type.Field("m_openEaseType", &L::m_openEaseType);
    type.Field("m_closeEaseType", &L::m_closeEaseType);
    type.Field("m_defaultTweeners", &L::m_defaultTweeners);
    type.Field("m_openClipName", &L::m_openClipName);
    type.Field("m_closeClipName", &L::m_closeClipName);
    // Close is virtual, so calling it through this member pointer reaches a screen class's
    // override.
    type.Operation("Close", &L::Close);
}

// The runtime's easing curves, for the ease fields of screen templates.
RT_REGISTER_ENUM(rt::Ease, "rt.Ease") {
    // Relies on the easing values running without gaps from 0 to COUNT - 1.
    for (int i = 0; i < rt::Easing::COUNT; ++i)
        type.Value(rt::Easing::Name(static_cast<rt::Ease>(i)), static_cast<rt::Ease>(i));
}
