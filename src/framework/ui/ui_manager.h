#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/generic/singleton_behaviour.h"
#include "framework/ui/argument_list.h"
#include "framework/ui/ui_layer.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/render/rect.h"
#include "runtime/render/rect_int.h"
#include "runtime/template/type_registry.h"
#include "runtime/ui/raycast_result.h"

namespace rt {
class Canvas;
class CanvasScaler;
class EventSystem;
class GameObject;
class RectTransform;
class SceneCamera;
}  // namespace rt

namespace Kestu::UI {

class FadeImage;
class UIMessage;

// The one manager of the screens on the game's UI canvas: opens them by name from the "UI"
// resource folder, keeps the current HUD (cached, hidden on close) and the stack of popups and
// tips, answers the back key, fits the canvas to the aspect ratio and the safe area, and owns
// the fade cover, the busy indicators and the screenshot.
//
//   auto* result = UIManager::Instance()->Open<UIResult>("Result", {level, seconds, rating});
//   if (result) result->OnClosedCallback = [] { ... };
class UIManager : public Generic::SingletonBehaviour<UIManager> {
public:
    RT_COMPONENT(UIManager);
    static constexpr std::string_view ClassName() { return "Kestu.UI.UIManager"; }

    // The UI canvas draws (and takes touches) above every board canvas, whatever order they
    // were enabled in.
    static constexpr int CANVAS_SORTING_ORDER = 100;
    static constexpr float FADE_SETTLE = 0.05f;

    // Canvas settings for screens up to an aspect ratio (width ÷ height).
    struct RatioConfig {
        RT_REFLECT(RatioConfig);
        std::string m_comment;
        float m_ratio = 0;
        float m_topOffset = 0;
        float m_bottomOffset = 0;
        float m_canvasScalerMatch = 0;
        bool m_availableTopBanner = false;
    };

    // Set on the scene.
    rt::Ref<rt::SceneCamera> m_camera;
    rt::Ref<rt::Canvas> m_canvas;
    float m_inchToCm = 2.54f;
    float m_dragThresholdCM = 0.5f;
    bool m_usingSafeCanvas = true;
    rt::RectTransform* m_rootLayer = nullptr;
    rt::RectTransform* m_hudLayer = nullptr;
    rt::RectTransform* m_popupLayer = nullptr;
    rt::RectTransform* m_popupStorage = nullptr;
    rt::Ref<rt::GameObject> m_blankProgressBar;
    rt::Ref<rt::GameObject> m_systemProgressBar;
    rt::Ref<rt::EventSystem> m_eventSystem;
    rt::Ref<FadeImage> m_fadeController;
    std::string m_uiPath = "UI";
    std::vector<RatioConfig> m_ratioConfigs;
    float m_bannerSize = 96;

    // Opening and finding screens. A popup or tip already on the stack (and not closing) is only
    // raised: no second Open, no arguments, no sound.
    UILayer* Open(std::string_view uiName, const ArgumentList& args = {});
    template <class T>
    T* Open(std::string_view uiName, const ArgumentList& args = {}) {
        return dynamic_cast<T*>(Open(uiName, args));
    }
    UILayer* Find(std::string_view uiName) const;
    template <class T>
    T* Find(std::string_view uiName) const {
        return dynamic_cast<T*>(Find(uiName));
    }
    bool IsOpen(std::string_view uiName) const;
    void Register(UILayer* layer);
    // Called by UILayer::OnClose only.
    void OnClose(UILayer* layer);

    bool IsModalOpen() const;
    UILayer* CurrentHud() const { return m_curHudLayer.Get(); }
    // The popup stack, bottom first.
    std::vector<UILayer*> PopupStack() const;
    size_t CachedHudCount() const { return m_storedLayerList.size(); }

    std::vector<rt::RaycastResult> GetRaycasts(glm::vec2 position);
    bool IsPointerOverUIObject();
    bool IsCoveredUI() { return IsModalOpen() || IsPointerOverUIObject(); }
    void ShowProgress(bool visible, bool useBlank);
    rt::GameObject* SystemProgressBar() const { return m_systemProgressBar.Get(); }

    // The fade cover. Fades run one after another, in the order asked, as routines of this
    // manager, so an action always runs, once, even when the caller is gone by then.
    void FadeSet(float alpha);
    void FadeIn(float duration, Callback action = {});
    void FadeOut(float duration, Callback action = {});
    void FadeCall(Callback action, float duration);
    // The cover is up (or a fade is under way): touches stop at it and the back key is ignored.
    bool IsFading() const;

    // Writes a JPEG of the screen under `rect` to `fileName` in the persistent-data folder, at
    // the end of the next frame; `done` (optional) hears whether it was written.
    void TakeScreenShot(const std::string& fileName, rt::RectTransform* rect, std::function<void(bool)> done = {});
    // A rectangle of screen pixels with its origin at the lower left, y up, as the frame
    // rectangle (top left, y down) a capture reads.
    static rt::RectInt ToCaptureArea(const rt::Rect& lowerLeftArea, int screenHeight);

    void UpdateCanvasScaler(const RatioConfig* config);
    void UpdateSaferect(rt::RectTransform* rect);
    static void InitLayerAnchor(rt::RectTransform* rect);
    static void SetRectTransform(rt::RectTransform* rect, rt::RectTransform* parent);
    // The entry the set-up chooses for an aspect ratio: walking from the last entry, the first
    // whose m_ratio is at least the aspect ratio; none when no entry qualifies.
    static std::optional<size_t> ChooseRatioConfig(const std::vector<RatioConfig>& configs, float aspectRatio);

    static rt::SceneCamera* Camera();
    float AspectRatio() const;
    float ReferenceAspectRatio() const;
    bool IsAvailableTopBanner() const { return m_currentRatio && m_currentRatio->m_availableTopBanner; }
    const RatioConfig* CurrentRatioConfig() const { return m_currentRatio ? &*m_currentRatio : nullptr; }
    void SetCurrentRatioConfig(std::optional<RatioConfig> config) { m_currentRatio = std::move(config); }

    // Message boxes ("Message"); the plain forms look every text up in the text table, the
    // Indirect forms pass the message (MessageIndirect) or everything (MessageBoxIndirect) as is.
    static UIMessage* MessageBox(std::string_view caption, std::string_view message);
    static UIMessage* MessageIndirect(std::string_view caption, std::string_view message);
    static UIMessage* MessageBox(std::string_view caption, std::string_view message, Callback callBack,
                                 std::string_view buttonText);
    static UIMessage* MessageBoxIndirect(std::string_view caption, std::string_view message, Callback callBack,
                                         std::string_view buttonText);
    static UIMessage* MessageBox(std::string_view caption, std::string_view message, Callback leftButtonCallBack,
                                 std::string_view strLeftButton, Callback rightButtonCallBack,
                                 std::string_view strRightButton);
    static UIMessage* MessageBoxIndirect(std::string_view caption, std::string_view message,
                                         Callback leftButtonCallBack, std::string_view strLeftButton,
                                         Callback rightButtonCallBack, std::string_view strRightButton);
    // A notice ("Noti"): a text-table key, or a ready text when `isText`.
    static UILayer* Notice(std::string_view message, bool isText = false);

    // The back key's step, run every frame (public for tests and the scene controller).
    void ProcessBackKey();

protected:
    void OnInitialize() override;
    void Update() override;
    void OnDestroySingleton() override;

private:
    enum class FadeKind { In, Out, Call };
    struct FadeRequest {
        FadeKind kind;
        float duration;
        Callback action;
    };
    void QueueFade(FadeKind kind, float duration, Callback action);
    rt::Routine RunFades();
    rt::Routine FadeTo(float alpha, float duration);
    rt::Routine CaptureRoutine(std::string fileName, rt::Rect area, std::function<void(bool)> done);
    UILayer* Obtain(std::string_view uiName);

    std::unordered_map<std::string, rt::Ref<UILayer>> m_storedLayerList;
    std::vector<rt::Ref<UILayer>> m_popupLayerStack;
    rt::Ref<UILayer> m_curHudLayer;
    std::optional<RatioConfig> m_currentRatio;
    rt::Ref<rt::CanvasScaler> m_canvasScaler;
    std::deque<FadeRequest> m_fades;
    rt::RoutineHandle m_fadeRoutine;
    bool m_initialized = false;
};

}  // namespace Kestu::UI
