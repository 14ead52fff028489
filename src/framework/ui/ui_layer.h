#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/argument_list.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/easing.h"
#include "runtime/tween/tween.h"

namespace rt {
class CanvasGroup;
class Transform;
}  // namespace rt

namespace Kestu::Tween {
class Tweener;
}

namespace Kestu::UI {

// A screen: the component on the root object of every HUD, dialog and notice, and the base of
// every screen class. The UI manager opens it by name (UIManager::Open) and calls Open with the
// argument list; Close animates it away and ends in OnClose, which hands it back to the manager.
//
// A screen class overrides OnOpen (call the base first, then read Arguments()), OnClose (undo
// what OnOpen subscribed, then call the base), Close (own work, then the base) and Back.
// Awake and Start are the creation and first-frame steps; overrides call the base first.
class UILayer : public rt::Behaviour {
public:
    RT_COMPONENT(UILayer);

    enum class Type : int32_t { Hud = 0, Popup = 1, Tip = 2 };

    // Distance the content slides on opening (up into place) and on closing (down).
    static constexpr float OPEN_SLIDE = 30.0f;
    static constexpr float CLOSE_SLIDE = 20.0f;

    // Authored on the screen's template.
    Type m_layerType = Type::Popup;
    bool m_closeByBackkey = false;
    rt::Transform* m_contentTransform = nullptr;
    bool m_usingDefaultAnimation = true;
    bool m_usingOpenAnimation = true;
    bool m_usingCloseAnimation = true;
    float m_openDuration = 0.8f;
    float m_closeDuration = 0.3f;
    rt::Ease m_openEaseType = rt::Ease::OutQuad;
    rt::Ease m_closeEaseType = rt::Ease::InQuad;
    std::vector<rt::Ref<Tween::Tweener>> m_defaultTweeners;
    std::string m_openClipName = "dialog_open";
    std::string m_closeClipName = "dialog_close";

    // Run once after the layer has closed, then cleared. Set it on the layer Open returned.
    Callback OnClosedCallback;

    Type LayerType() const { return m_layerType; }
    bool IsStarted() const { return m_isStarted; }
    void SetIsStarted(bool started) { m_isStarted = started; }
    bool IsClosing() const { return m_isClosing; }
    void SetIsClosing(bool closing) { m_isClosing = closing; }
    const ArgumentList& Arguments() const { return m_arguments; }
    void SetArguments(ArgumentList args) { m_arguments = std::move(args); }
    rt::CanvasGroup* CanvasGroup() const { return m_canvasGroup.Get(); }

    // Stores the arguments, plays the opening animation (popups and tips), clears IsClosing and
    // calls OnOpen.
    virtual void Open(const ArgumentList& args);
    // Plays m_openClipName.
    virtual void OnOpen();
    // Starts closing: the closing sound, then the closing animation (popups and tips) ending in
    // OnClose. A second Close while closing is ignored.
    virtual void Close();
    // Hands the layer back to the manager, then runs OnClosedCallback once.
    virtual void OnClose();
    // The back key while this is the current HUD and no popup is open; true when handled.
    virtual bool Back() { return false; }

    // Rewinds every default tweener and plays it forward or backward.
    void PlayDefaultTweener(bool isForward);

protected:
    void Awake() override;
    void Start() override;

private:
    float ContentY() const;
    void SetContentY(float y);
    rt::Tween SlideContentTo(float y, float duration, rt::Ease ease);

    rt::Ref<rt::CanvasGroup> m_canvasGroup;
    rt::Transform* m_transform = nullptr;
    bool m_isStarted = false;
    bool m_isClosing = false;
    ArgumentList m_arguments;
    rt::Tween m_alphaTween;
    rt::Tween m_slideTween;
};

}  // namespace Kestu::UI
