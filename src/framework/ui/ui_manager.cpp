/*
 * Runs one UI canvas: a HUD slot, a stack of popups and tips, a fade cover, message boxes and a
 * frame capture. Opening a screen looks on the stack first, then among the stored layers, and only
 * then builds it from a template; closing hides and parks a HUD but destroys anything else.
 * OnInitialize must finish before the per-frame back key step does anything, and it also picks the
 * canvas settings for the screen's shape. Fades wait in a queue drained by a single routine, and
 * the back key is ignored while that routine runs or the cover is active. Screens are held as
 * weak-style refs that are tested before use, so dead entries are skipped or dropped along the
 * way.
 */
#include "framework/ui/ui_manager.h"

#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/platform/device.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/tables/text_table.h"
#include "framework/ui/fade_image.h"
#include "framework/ui/ui_message.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/render/image_codec.h"
#include "runtime/template/templates.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI {
namespace {

// Six significant digits at most, so 0.5625 prints whole and 16/9 as 1.77778; the longest %g
// result fits the buffer easily.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A file name, never a path: the name comes from callers and must not leave the data folder.
bool IsPlainFileName(const std::string& name) {
    // Both slash kinds are refused whatever the platform, and an embedded NUL is refused because a
    // C-style file call would end the name there. "shot.jpg" passes, "a/shot.jpg" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void UIManager::OnInitialize() {
    // References set on the scene win; the lookups only fill in those left empty.
    if (!m_camera) m_camera = rt::SceneCamera::Main();
    if (!m_eventSystem) m_eventSystem = rt::EventSystem::Current();
    // The threshold is set in centimetres so that a finger has to travel the same distance on any
    // screen density. At 320 dpi, 0.5 cm * 320 / 2.54 is 62.99, which the cast cuts to 62 pixels.
    if (Sys::Device::Platform() == Sys::RuntimePlatform::Android && m_eventSystem)
        m_eventSystem->SetPixelDragThreshold(static_cast<int>(m_dragThresholdCM * rt::Screen::Dpi() / m_inchToCm));

    if (!m_canvas) m_canvas = gameObject().GetComponent<rt::Canvas>();
    m_canvasScaler = gameObject().GetComponent<rt::CanvasScaler>();
    // Only ever raises the order: a scene value of 0 becomes 100, a value of 150 stays.
    if (rt::Canvas* canvas = m_canvas.Get(); canvas && canvas->SortingOrder() < CANVAS_SORTING_ORDER)
        canvas->SetSortingOrder(CANVAS_SORTING_ORDER);

    InitLayerAnchor(m_hudLayer);
    InitLayerAnchor(m_popupLayer);
    InitLayerAnchor(m_popupStorage);
    if (m_popupStorage) m_popupStorage->gameObject().SetActive(false);

    if (!m_fadeController) m_fadeController = gameObject().GetComponentInChildren<FadeImage>(true);
    // Also switches the cover object off. If the scene left it active, IsFading would stay true
    // and the back key would be dead from the start.
    FadeSet(0);
    // One call reaches one indicator, so hiding both takes two: the blank one first, then the
    // system one.
    ShowProgress(false, true);
    ShowProgress(false, false);
    // The hider is kept by Scene and may be called late, so it holds a ref it can test instead of
    // a bare this.
    rt::Ref<UIManager> self(this);
    Kestu::Scene::SetProgressIndicatorHider([self] {
        if (UIManager* m = self.Get()) {
            m->ShowProgress(false, true);
            m->ShowProgress(false, false);
        }
    });

    const float aspect = AspectRatio();
    Log::Trace("Camera aspect ratio: " + Number(aspect));
    // A copy is kept, not a pointer into the vector, so later edits to m_ratioConfigs cannot leave
    // it dangling. With no match the config pointer is null and UpdateCanvasScaler leaves the
    // canvas as the scene has it. m_canvasScaler must be looked up before this point.
    if (auto index = ChooseRatioConfig(m_ratioConfigs, aspect)) m_currentRatio = m_ratioConfigs[*index];
    UpdateCanvasScaler(CurrentRatioConfig());
    // Opens the gate in Update; before this the back key is not read.
    m_initialized = true;
}

// The hider is taken back before the base class tears the singleton down, so Scene keeps no
// callback to a manager that is going away.
void UIManager::OnDestroySingleton() {
    Kestu::Scene::SetProgressIndicatorHider(nullptr);
    Generic::SingletonBehaviour<UIManager>::OnDestroySingleton();
}

std::optional<size_t> UIManager::ChooseRatioConfig(const std::vector<RatioConfig>& configs, float aspectRatio) {
    // The walk runs backwards, so the list gives the closest fit when sorted from the largest
    // m_ratio to the smallest. With 0.8, 0.6, 0.5 and an aspect ratio of 0.5625, 0.5 is too small
    // and 0.6 is taken, giving index 1. Testing before the decrement keeps the unsigned counter
    // from wrapping, and an empty list falls through to no result.
    for (size_t i = configs.size(); i-- > 0;)
        if (configs[i].m_ratio >= aspectRatio) return i;
    return std::nullopt;
}

void UIManager::UpdateCanvasScaler(const RatioConfig* config) {
    if (!config) return;
    Log::Trace("Update UI Scaler - " + config->m_comment);
    if (rt::CanvasScaler* scaler = m_canvasScaler.Get()) scaler->SetMatchWidthOrHeight(config->m_canvasScalerMatch);
    // Anchors go first and offsets after, so the offsets written below are the ones that stand on
    // top of the safe area.
    if (m_usingSafeCanvas) UpdateSaferect(m_rootLayer);
    if (m_rootLayer) {
        m_rootLayer->SetOffsetMin({0, config->m_bottomOffset});
        m_rootLayer->SetOffsetMax({0, config->m_topOffset});
    }
    // The banner size is stored positive and negated here: the default 96 gives a top offset of
    // -96, bringing the HUD's top edge down. Popups live under another layer and keep their full
    // height.
    if (config->m_availableTopBanner && m_hudLayer) m_hudLayer->SetOffsetMax({0, -m_bannerSize});
}

void UIManager::UpdateSaferect(rt::RectTransform* rect) {
    if (!rect) return;
    const rt::Rect safe = rt::Screen::SafeArea();
    // At least 1 in each direction, so a window without a size cannot cause a division by zero.
    const glm::vec2 screen(std::max(1, rt::Screen::Width()), std::max(1, rt::Screen::Height()));
    // Anchors are fractions of the screen, so the result does not depend on the canvas scale. On a
    // screen 2400 high with a safe area from y 60 and 2240 tall, the vertical anchors are 0.025
    // and about 0.958.
    rect->SetAnchors({safe.x / screen.x, safe.y / screen.y},
                     {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y});
    Log::Trace("Safe Area: (x:" + Number(safe.x) + ", y:" + Number(safe.y) + ", width:" + Number(safe.width) +
               ", height:" + Number(safe.height) + ")");
}

void UIManager::InitLayerAnchor(rt::RectTransform* rect) {
    if (!rect) return;
    // Anchors at opposite corners with zero offsets make the layer fill its parent at any size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

void UIManager::SetRectTransform(rt::RectTransform* rect, rt::RectTransform* parent) {
    if (!rect) return;
    // The parent comes first because the offsets are measured against it. The anchors are left
    // alone, so a screen built to stretch fills the layer and another keeps to its own anchor
    // area. Depth and scale are reset so that nothing from an earlier parent lingers.
    rect->SetParent(parent, false);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetAnchoredPosition({0, 0});
    glm::vec3 p = rect->LocalPosition();
    rect->SetLocalPosition({p.x, p.y, 0});
    rect->SetLocalScale({1, 1, 1});
}

rt::SceneCamera* UIManager::Camera() {
    // Null when there is no manager or its camera is gone, so callers have to check.
    UIManager* m = Generic::InstanceSlot<UIManager>::Peek();
    return m ? m->m_camera.Get() : nullptr;
}

float UIManager::AspectRatio() const {
    const int h = rt::Screen::Height();
    // 1080 by 1920 gives 0.5625; a screen without height counts as square instead of dividing by
    // zero.
    return h > 0 ? static_cast<float>(rt::Screen::Width()) / static_cast<float>(h) : 1.0f;
}

float UIManager::ReferenceAspectRatio() const {
    // The shape the layout was designed for, taken from the scaler; without a scaler or a usable
    // height the real screen's ratio stands in.
    if (const rt::CanvasScaler* scaler = m_canvasScaler.Get()) {
        const glm::vec2 r = scaler->ReferenceResolution();
        if (r.y > 0) return r.x / r.y;
    }
    return AspectRatio();
}

// ---------------------------------------------------------------------------------------------
// Screens

bool UIManager::IsOpen(std::string_view uiName) const {
    // Only the stack is searched, so a HUD never counts as open here, while a popup that is
    // closing counts until OnClose removes it.
    for (const auto& ref : m_popupLayerStack)
        if (UILayer* layer = ref.Get(); layer && layer->gameObject().Name() == uiName) return true;
    return false;
}

UILayer* UIManager::Find(std::string_view uiName) const {
    // Stored layers come first, so this can return a hidden HUD or a registered layer that was
    // never opened. Use IsOpen to ask about the popup stack.
    if (auto it = m_storedLayerList.find(std::string(uiName)); it != m_storedLayerList.end())
        if (UILayer* layer = it->second.Get()) return layer;
    for (const auto& ref : m_popupLayerStack)
        if (UILayer* layer = ref.Get(); layer && layer->gameObject().Name() == uiName) return layer;
    return nullptr;
}

std::vector<UILayer*> UIManager::PopupStack() const {
    std::vector<UILayer*> out;
    for (const auto& ref : m_popupLayerStack)
        if (UILayer* layer = ref.Get()) out.push_back(layer);
    return out;
}

void UIManager::Register(UILayer* layer) {
    if (!layer) return;
    const std::string& name = layer->gameObject().Name();
    // A live layer of the same name keeps its place; an entry whose layer has been destroyed is
    // overwritten.
    if (auto it = m_storedLayerList.find(name); it != m_storedLayerList.end() && it->second) {
        Log::Warning("Aready registered UI Layer - " + name);
        return;
    }
    m_storedLayerList[name] = layer;
    // Stays hidden until Open finds it by name. If it is a popup, closing destroys it, and Obtain
    // then drops the dead entry and builds a new one from the template.
    layer->gameObject().SetActive(false);
}

// Returns a layer that is not yet opened, or null on failure; Open does the placing, activating
// and error logging.
UILayer* UIManager::Obtain(std::string_view uiName) {
    const std::string name(uiName);
    if (auto it = m_storedLayerList.find(name); it != m_storedLayerList.end()) {
        if (UILayer* layer = it->second.Get()) return layer;
        m_storedLayerList.erase(it);
    }
    const std::string path = m_uiPath + "/" + name;
    rt::GameObject* prefab = rt::Templates::Load(path);
    if (!prefab) return nullptr;  // the loader has named the path
    // The type is read from the template because the parent has to be known before the instance
    // exists.
    const UILayer* model = prefab->GetComponent<UILayer>();
    if (!model) return nullptr;
    // Built straight under its root, so it wakes where it will live.
    rt::RectTransform* parent = model->m_layerType == UILayer::Type::Hud ? m_hudLayer : m_popupLayer;
    rt::GameObject* instance = rt::GameObject::Instantiate(*prefab, parent);
    UILayer* layer = instance ? instance->GetComponent<UILayer>() : nullptr;
    if (!layer) return nullptr;
    // The stack is searched by object name, so the instance must carry exactly the name it was
    // asked for, whatever the template is called.
    instance->SetName(name);
    // Only added when the root has no graphic of its own, since touches need a graphic to land on;
    // its colour is clear so the look does not change.
    if (layer->m_layerType == UILayer::Type::Popup && !instance->GetComponent<rt::Graphic>()) {
        // A dialog stops every touch meant for what lies under it.
        auto* blocker = instance->AddComponent<rt::UiImage>();
        blocker->SetColor(rt::Color::Clear());
    }
    // Only HUDs are kept for reuse; a popup or tip built here is new for each opening.
    if (layer->m_layerType == UILayer::Type::Hud) m_storedLayerList[name] = layer;
    return layer;
}

UILayer* UIManager::Open(std::string_view uiName, const ArgumentList& args) {
    // A stacked screen of that name is only raised. One that is already closing is not: raising
    // it would swallow the new request (a dialog's callback opening the next dialog) and then
    // vanish, so a fresh one is made.
    for (auto it = m_popupLayerStack.begin(); it != m_popupLayerStack.end(); ++it) {
        UILayer* layer = it->Get();
        if (!layer || layer->IsClosing() || layer->gameObject().Name() != uiName) continue;
        // The ref is copied out first because erase invalidates the iterator. Sibling order and
        // stack order are changed together, so the screen drawn on top is also the one the back
        // key reaches.
        rt::Ref<UILayer> ref = *it;
        m_popupLayerStack.erase(it);
        layer->transform().SetAsLastSibling();
        m_popupLayerStack.push_back(ref);
        return layer;
    }
    UILayer* layer = Obtain(uiName);
    if (!layer) {
        Log::Error("This is not a valid ui asset(" + std::string(uiName) + ")");
        return nullptr;
    }
    auto* rect = dynamic_cast<rt::RectTransform*>(&layer->transform());
    if (layer->m_layerType == UILayer::Type::Hud) {
        m_curHudLayer = layer;
        SetRectTransform(rect, m_hudLayer);
    } else {
        SetRectTransform(rect, m_popupLayer);
        layer->transform().SetAsLastSibling();
        m_popupLayerStack.emplace_back(layer);
    }
    // The layer is placed, stacked and active before its own Open runs, so code in there can
    // already find itself on the stack, close itself or open another screen.
    layer->gameObject().SetActive(true);
    layer->Open(args);
    return layer;
}

void UIManager::OnClose(UILayer* layer) {
    if (!layer) return;
    if (layer->m_layerType == UILayer::Type::Hud) {
        layer->gameObject().SetActive(false);
        // Parked under the storage but still in m_storedLayerList, so the next Open reuses this
        // object and SetRectTransform moves it back under the HUD layer.
        if (m_popupStorage) layer->transform().SetParent(m_popupStorage, false);
        return;
    }
    // Leaves the stack before being destroyed, so no lookup can return it even if the object lives
    // a little longer. Refs that have already died go out in the same pass.
    std::erase_if(m_popupLayerStack, [layer](const rt::Ref<UILayer>& r) { return !r || r.Get() == layer; });
    rt::Object::Destroy(&layer->gameObject());
}

bool UIManager::IsModalOpen() const {
    // Tips sit on the same stack but do not block what is below, so a stack holding only tips is
    // not modal.
    for (const auto& ref : m_popupLayerStack)
        if (UILayer* layer = ref.Get(); layer && layer->m_layerType != UILayer::Type::Tip) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Touches and the back key

std::vector<rt::RaycastResult> UIManager::GetRaycasts(glm::vec2 position) {
    std::vector<rt::RaycastResult> hits;
    // The current event system stands in when the stored one was never set or has been destroyed;
    // with neither, the list comes back empty.
    rt::EventSystem* events = m_eventSystem ? m_eventSystem.Get() : rt::EventSystem::Current();
    if (events) events->RaycastAll(position, hits);
    return hits;
}

bool UIManager::IsPointerOverUIObject() {
    // Being hit is not enough: an object counts if it has an image that takes touches, a control
    // that can be used, or a popup layer. A hit on a plain label alone does not count.
    for (const rt::RaycastResult& hit : GetRaycasts(rt::Input::PointerPosition())) {
        if (!hit.gameObject) continue;
        if (auto* image = hit.gameObject->GetComponent<rt::UiImage>(); image && image->RaycastTarget()) return true;
        if (auto* control = hit.gameObject->GetComponent<rt::Selectable>(); control && control->IsInteractable())
            return true;
        if (auto* layer = hit.gameObject->GetComponent<UILayer>(); layer && layer->m_layerType == UILayer::Type::Popup)
            return true;
    }
    return false;
}

void UIManager::ShowProgress(bool visible, bool useBlank) {
    // Without a blank indicator the request falls through to the system one. The two are
    // independent: showing one does not hide the other.
    if (useBlank && m_blankProgressBar) {
        m_blankProgressBar->SetActive(visible);
        return;
    }
    if (m_systemProgressBar) m_systemProgressBar->SetActive(visible);
}

void UIManager::Update() {
    if (m_initialized) ProcessBackKey();
}

void UIManager::ProcessBackKey() {
    if (!rt::Input::GetKeyDown(rt::KeyCode::Escape)) return;
    // Dead refs must go before the stack is judged: an all-dead stack would otherwise look
    // occupied, and the top entry is used below without a null test.
    std::erase_if(m_popupLayerStack, [](const rt::Ref<UILayer>& r) { return !r; });
    Log::Trace("Input escape: " + std::to_string(m_popupLayerStack.size()));
    // Under the cover a scene is changing: nothing on screen is what the key would act on.
    if (IsFading()) return;
    if (m_popupLayerStack.empty()) {
        if (UILayer* hud = m_curHudLayer.Get()) {
            Log::Trace("Backey process - hud: " + hud->gameObject().Name());
            // A true result means the HUD has dealt with the key itself; otherwise the "Quit"
            // screen opens.
            if (hud->Back()) return;
        }
        Open("Quit");
        return;
    }
    // Only the top entry gets the key. If it is locked the key stops there, and a closable popup
    // beneath it stays open.
    UILayer* top = m_popupLayerStack.back().Get();
    if (top->m_closeByBackkey) top->Close();
    else Log::Trace("lockedlayer - " + top->gameObject().Name());
}

// ---------------------------------------------------------------------------------------------
// The fade cover

void UIManager::FadeSet(float alpha) {
    // Acts at once, outside the queue, and does not stop a running fade. At zero the object is
    // switched off as well, since an invisible but active cover would still make IsFading true.
    FadeImage* cover = m_fadeController.Get();
    if (!cover) return;
    cover->SetAlpha(alpha);
    cover->gameObject().SetActive(alpha > 0);
}

bool UIManager::IsFading() const {
    // Both tests are needed: the routine covers the queue being worked through, and the active
    // cover covers the time after a FadeOut, when no routine runs but the screen is still hidden.
    if (m_fadeRoutine.IsRunning()) return true;
    const FadeImage* cover = m_fadeController.Get();
    return cover && cover->gameObject().ActiveInHierarchy();
}

void UIManager::FadeIn(float duration, Callback action) { QueueFade(FadeKind::In, duration, std::move(action)); }
void UIManager::FadeOut(float duration, Callback action) { QueueFade(FadeKind::Out, duration, std::move(action)); }
void UIManager::FadeCall(Callback action, float duration) { QueueFade(FadeKind::Call, duration, std::move(action)); }

void UIManager::QueueFade(FadeKind kind, float duration, Callback action) {
    // With no cover the action runs right inside this call, so callers must be ready for it before
    // FadeIn, FadeOut or FadeCall returns.
    if (!m_fadeController) {
        if (action) action();
        return;
    }
    // Queued before the routine starts, so its loop finds work. A fade asked for by a running
    // action is only appended, and the same loop picks it up.
    m_fades.push_back({kind, duration, std::move(action)});
    if (!m_fadeRoutine.IsRunning()) m_fadeRoutine = StartRoutine(RunFades());
}

rt::Routine UIManager::FadeTo(float alpha, float duration) {
    if (FadeImage* cover = m_fadeController.Get()) {
        // Ends any tween still bound to the cover, so that two do not write its alpha at once. The
        // new one starts from the present alpha.
        rt::Tweens::KillAll(cover);
        rt::UiImage* image = cover->Target();
        if (image)
            rt::Tweens::To<float>(
                cover, [image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, alpha, duration)
                .SetEase(rt::Ease::Linear)
                .SetRealTime();
    }
    // Waits slightly longer than the tween so it can finish: a 0.5 s fade takes 0.55 s. Tween and
    // wait both use real time, so a paused or slowed game does not hold them up.
    co_await rt::RealSeconds{duration + FADE_SETTLE};
    // The cover is looked up again because it may have been destroyed during the wait. Setting the
    // alpha outright makes the end value exact even if the tween fell short.
    if (FadeImage* cover = m_fadeController.Get()) {
        rt::Tweens::KillAll(cover);
        cover->SetAlpha(alpha);
    }
}

// One fade after another: two at once would fight over the cover, and the later one's action
// could run while the screen is not covered.
rt::Routine UIManager::RunFades() {
    while (!m_fades.empty()) {
        // Taken off the queue before anything runs, so an action may add new fades without
        // disturbing this one.
        FadeRequest fade = std::move(m_fades.front());
        m_fades.pop_front();
        FadeImage* cover = m_fadeController.Get();
        // A cover lost midway only skips the visuals; the remaining actions still run, in order.
        if (!cover) {
            if (fade.action) fade.action();
            continue;
        }
        cover->gameObject().SetActive(true);
        switch (fade.kind) {
            case FadeKind::In:
                co_await FadeTo(0, fade.duration);
                // Runs once the screen is clear but before the cover is switched off, so touches
                // are still held back during the action.
                if (fade.action) fade.action();
                if (FadeImage* c = m_fadeController.Get()) c->gameObject().SetActive(false);
                break;
            case FadeKind::Out:
                // The cover is left opaque and active on purpose: the screen stays hidden until a
                // later FadeIn or FadeSet(0).
                co_await FadeTo(1, fade.duration);
                if (fade.action) fade.action();
                break;
            case FadeKind::Call:
                // In and Out start from whatever alpha the cover has, whereas this one starts from
                // clear. For a duration of 0.5 the action runs at 0.55 s under a full cover, then
                // comes a 0.05 s pause for the changed screen to settle, and the cover is gone at
                // about 1.15 s.
                cover->SetAlpha(0);
                co_await FadeTo(1, fade.duration);
                if (fade.action) fade.action();
                co_await rt::RealSeconds{FADE_SETTLE};
                co_await FadeTo(0, fade.duration);
                if (FadeImage* c = m_fadeController.Get()) {
                    c->SetAlpha(0);
                    c->gameObject().SetActive(false);
                }
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Screenshot

rt::RectInt UIManager::ToCaptureArea(const rt::Rect& area, int screenHeight) {
    // Sizes are cut to whole pixels, positions rounded. An area at (10.4, 100) of 200.9 by 50 on a
    // screen 1080 high becomes x 10, y 1080 - (100 + 50) = 930, 200 by 50.
    const int w = static_cast<int>(area.width);
    const int h = static_cast<int>(area.height);
    const int x = static_cast<int>(std::lround(area.x));
    const int yUp = static_cast<int>(std::lround(area.y));
    return {x, screenHeight - (yUp + h), w, h};
}

void UIManager::TakeScreenShot(const std::string& fileName, rt::RectTransform* rect, std::function<void(bool)> done) {
    if (!IsPlainFileName(fileName) || !rect) {
        Log::Error("Screenshot refused: '" + fileName + "' is not a plain file name or there is no rectangle.");
        // On a refusal, done is called before this function returns; otherwise it is called later,
        // from the capture.
        if (done) done(false);
        return;
    }
    // A picture left from an earlier capture must never be shared in place of this one.
    std::error_code removed;
    // The error code form does not throw, and its result is ignored because a missing file is the
    // normal case.
    std::filesystem::remove(rt::Paths::PersistentDataFolder() / fileName, removed);
    if (!rt::UiSystem::CurrentRenderer()) {
        Log::Error("Screenshot refused: nothing draws the frame.");
        if (done) done(false);
        return;
    }
    const rt::Canvas* canvas = rect->gameObject().GetComponentInParent<rt::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // From canvas units to screen pixels: 300 by 200 at a scale of 2 covers 600 by 400.
    const glm::vec2 size = rect->Size() * scale;
    const glm::ivec2 screen = rt::Screen::Size();
    const rt::Camera view = canvas ? canvas->ViewCamera(screen) : rt::SceneCamera::MainCamera(screen);
    const glm::vec3 pivot = rect->Position();
    const glm::vec2 down = view.WorldToScreen({pivot.x, pivot.y});
    // Lower left, y up.
    const glm::vec2 centre(down.x, static_cast<float>(screen.y) - down.y);
    StartRoutine(CaptureRoutine(fileName, rt::Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y},
                                std::move(done)));
}

// The parameters are taken by value because the routine goes on after its caller has returned,
// when references would dangle.
rt::Routine UIManager::CaptureRoutine(std::string fileName, rt::Rect area, std::function<void(bool)> done) {
    co_await rt::EndOfFrame{};
    const rt::RectInt pixels = ToCaptureArea(area, rt::Screen::Height());
    const std::filesystem::path file = rt::Paths::PersistentDataFolder() / fileName;
    // The callback owns its path and done and does not capture the manager, so it can still finish
    // after the manager is gone.
    rt::FrameCapture::Request(pixels, [file, done = std::move(done)](std::optional<rt::RgbImage> image) {
        bool ok = false;
        if (image && image->width > 0 && image->height > 0) {
            std::error_code ec;
            // A failure here is not checked on its own; saving into the missing folder then fails
            // and is reported below.
            std::filesystem::create_directories(file.parent_path(), ec);
            // Written beside and renamed, so a reader never sees half a picture.
            std::filesystem::path partial = file;
            // Appends to the name itself, giving "shot.jpg.tmp" in the same folder, so the rename
            // never has to cross file systems.
            partial += ".tmp";
            ok = rt::ImageCodec::SaveJpeg(*image, partial);
            if (ok) {
                std::filesystem::rename(partial, file, ec);
                ok = !ec;
            }
            // Covers a failed save and a failed rename alike, so no partial file is left behind.
            if (!ok) std::filesystem::remove(partial, ec);
        }
        if (!ok) Log::Error("Screenshot not written: " + file.filename().string());
        if (done) done(ok);
    });
}

// ---------------------------------------------------------------------------------------------
// Message boxes and notices

namespace {
std::string L(std::string_view key) { return Table::TextTable::Localize(key); }
// The list is positional: caption, message, then a callback and its label for each button. Null
// comes back without a manager, or when the opened screen is not a UIMessage. If a message box is
// already up and not closing, Open only raises it, so the new texts and callbacks are dropped and
// the caller gets the old box.
UIMessage* OpenMessage(ArgumentList args) {
    if (!UIManager::IsValidInstance()) return nullptr;
    return UIManager::Instance()->Open<UIMessage>("Message", args);
}
}  // namespace

UIMessage* UIManager::MessageBox(std::string_view caption, std::string_view message) {
    // The null holds the callback's place so that the label stays fourth in the list.
    return OpenMessage({L(caption), L(message), nullptr, L("ok")});
}
UIMessage* UIManager::MessageIndirect(std::string_view caption, std::string_view message) {
    // Only the message is taken as is; the caption and the button label still go through the text
    // table.
    return OpenMessage({L(caption), std::string(message), nullptr, L("ok")});
}
UIMessage* UIManager::MessageBox(std::string_view caption, std::string_view message, Callback callBack,
                                 std::string_view buttonText) {
    return OpenMessage({L(caption), L(message), std::move(callBack), L(buttonText)});
}
UIMessage* UIManager::MessageBoxIndirect(std::string_view caption, std::string_view message, Callback callBack,
                                         std::string_view buttonText) {
    return OpenMessage({std::string(caption), std::string(message), std::move(callBack), std::string(buttonText)});
}
UIMessage* UIManager::MessageBox(std::string_view caption, std::string_view message, Callback leftButtonCallBack,
                                 std::string_view strLeftButton, Callback rightButtonCallBack,
                                 std::string_view strRightButton) {
    // The left button's pair comes first, the right one's after it, extending the one-button
    // layout without moving its entries.
    return OpenMessage({L(caption), L(message), std::move(leftButtonCallBack), L(strLeftButton),
                        std::move(rightButtonCallBack), L(strRightButton)});
}
UIMessage* UIManager::MessageBoxIndirect(std::string_view caption, std::string_view message,
                                         Callback leftButtonCallBack, std::string_view strLeftButton,
                                         Callback rightButtonCallBack, std::string_view strRightButton) {
    return OpenMessage({std::string(caption), std::string(message), std::move(leftButtonCallBack),
                        std::string(strLeftButton), std::move(rightButtonCallBack), std::string(strRightButton)});
}

// The message is not looked up here: the flag travels with it, and the "Noti" screen receives
// both.
UILayer* UIManager::Notice(std::string_view message, bool isText) {
    if (!IsValidInstance()) return nullptr;
    return Instance()->Open("Noti", {std::string(message), isText});
}

}  // namespace Kestu::UI

// Registered in its own right because the manager's m_ratioConfigs is a list of these.
RT_REGISTER_TYPE(Kestu::UI::UIManager::RatioConfig, "Kestu.UI.UIManager.RatioConfig") {
    using R = Kestu::UI::UIManager::RatioConfig;
    type.Field("m_comment", &R::m_comment);
    type.Field("m_ratio", &R::m_ratio);
    type.Field("m_topOffset", &R::m_topOffset);
    type.Field("m_bottomOffset", &R::m_bottomOffset);
    type.Field("m_canvasScalerMatch", &R::m_canvasScalerMatch);
    type.Field("m_availableTopBanner", &R::m_availableTopBanner);
}

RT_REGISTER_TYPE(Kestu::UI::UIManager, "Kestu.UI.UIManager") {
    using M = Kestu::UI::UIManager;
    // The fields below are the manager's public settings. Runtime state such as the stack, the
    // stored layers and the fade queue is left out and starts fresh, so a new setting has to be
    // added here as well as in the class.
    type.Field("m_initializeOrder", M::InitializeOrderField());
    type.Field("m_camera", &M::m_camera);
    type.Field("m_canvas", &M::m_canvas);
    type.Field("m_inchToCm", &M::m_inchToCm);
    type.Field("m_dragThresholdCM", &M::m_dragThresholdCM);
    type.Field("m_usingSafeCanvas", &M::m_usingSafeCanvas);
    type.Field("m_rootLayer", &M::m_rootLayer);
    type.Field("m_hudLayer", &M::m_hudLayer);
    type.Field("m_popupLayer", &M::m_popupLayer);
    type.Field("m_popupStorage", &M::m_popupStorage);
    type.Field("m_blankProgressBar", &M::m_blankProgressBar);
    type.Field("m_systemProgressBar", &M::m_systemProgressBar);
    type.Field("m_eventSystem", &M::m_eventSystem);
    type.Field("m_fadeController", &M::m_fadeController);
    type.Field("m_uiPath", &M::m_uiPath);
    type.Field("m_ratioConfigs", &M::m_ratioConfigs);
    type.Field("m_bannerSize", &M::m_bannerSize);
}
