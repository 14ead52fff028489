/*
 * Runs the start-up on one routine: the picture comes out of black, the managers are started, a
 * bar follows the main scene's load, and the screen goes black again before the new scene may
 * activate. Awake sets the picture the routine starts from; Start initializes the tables, has the
 * scene prepared and launches the routine; OnDestroy stops it. Tweens run beside fixed waits and
 * are not awaited, so each tween has to fit inside the wait that follows it.
 */
#include "game/flow/intro_scene.h"

#include <glm/vec3.hpp>

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/services/ad_manager.h"
#include "framework/services/analytics_managecr.h"
#include "framework/services/iap_manager.h"
#include "framework/services/notification_manager.h"
#include "framework/services/platform_service.h"
#include "framework/sound/sound_manager.h"
#include "framework/tables/table_manager.h"
#include "game/progress/contents_configure.h"
#include "runtime/core/application.h"
#include "runtime/core/async_operation.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/render/color.h"
#include "runtime/text/composite_format.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {
namespace {
// Both accessors hold a reference to the image, not a copy, so the image has to stay alive for as
// long as the tween uses them.
rt::Tween FadeTo(rt::UiImage& image, float alpha, float duration) {
    return rt::Tweens::To(
        &image, [&image] { return image.Alpha(); }, [&image](float a) { image.SetAlpha(a); }, alpha, duration);
}
}  // namespace

void IntroScene::Awake() {
    if (m_loadingSlider) {
        m_loadingSlider->SetValueWithoutNotify(0);
        m_loadingSlider->gameObject().SetActive(false);
    }
    // Opaque black from the outset, so the first fade in LoadingMainScene has something to lift.
    if (m_fadeImage) {
        m_fadeImage->gameObject().SetActive(true);
        m_fadeImage->SetColor(rt::Color{0, 0, 0, 1});
    }
    rt::Application::SetTargetFrameRate(60);
    rt::Application::SetVSyncCount(1);
    rt::Application::SetMultiTouchEnabled(false);
}

void IntroScene::Start() {
    Kestu::Scene::Start();
    if (auto* tables = Kestu::Table::TableManager::Instance()) tables->Initialize(nullptr);
    // The main scene's file is read while the logo fades in, so its load later is ready at once.
    if (auto* engine = rt::Engine::Current()) engine->PrepareScene(std::string(MAIN_SCENE));
    // The handle is kept because the routine touches the slider, text and image after every wait;
    // OnDestroy uses it to stop the routine.
    m_loading = StartRoutine(LoadingMainScene());
}

void IntroScene::OnDestroy() {
    StopRoutine(m_loading);
    Kestu::Scene::OnDestroy();
}

void IntroScene::InitManagers() {
    Kestu::Log::Trace("Initialize Managers.");
    // None waits for another: each is started and the next follows at once.
    if (auto* m = Kestu::Sys::SystemConfigure::Instance()) m->Initialize(nullptr);
    if (auto* m = ContentsConfigure::Instance()) m->Initialize(nullptr);
    if (auto* m = Kestu::Sound::SoundManager::Instance()) m->Initialize(nullptr);
    if (auto* m = Kestu::PlatformService::Instance()) m->Initialize(nullptr);
    if (auto* m = Kestu::ADManager::Instance()) {
        // Read here rather than earlier: SystemConfigure has had its Initialize call by now, so
        // keep it ahead of the ads. Without a configuration the ads start in non-debug mode.
        auto* config = Kestu::Sys::SystemConfigure::Instance();
        m->Initialize(config && config->m_isDebugMode, nullptr);
    }
    if (auto* m = Kestu::AnalyticsManagecr::Instance()) m->Initialize(nullptr);
    if (auto* m = Kestu::NotificationManager::Instance()) m->Initialize(nullptr);
    if (auto* m = Kestu::IAPManager::Instance()) m->Initialize([](bool) {});
    Kestu::Log::Trace("Initialize game service client.");
    Kestu::PlatformService::ConfigureClient();
}

// The label shows the value read back from the slider, not the argument, so text and bar agree. It
// has one decimal: 0.456 reads as 45.6 percent. Without a slider the label is left alone too.
void IntroScene::ShowProgress(float value) {
    if (!m_loadingSlider) return;
    m_loadingSlider->SetValueWithoutNotify(value);
    if (!m_loadingText) return;
    if (auto text = rt::Format("{0:P1}", {m_loadingSlider->Value()})) m_loadingText->SetText(*text.text);
}

rt::Routine IntroScene::LoadingMainScene() {
    co_await rt::EndOfFrame{};
    if (m_fadeImage) FadeTo(*m_fadeImage, 0.0f, 1.0f);
    // The fade takes 1 s of this, which leaves half a second of clear picture before the managers
    // start.
    co_await rt::Seconds{1.5f};

    InitManagers();
    co_await rt::EndOfFrame{};

    if (m_loadingSlider) {
        rt::Transform& bar = m_loadingSlider->transform();
        // Flattened before it is shown, so the bar grows from nothing in height instead of
        // flashing at full size for a frame.
        bar.SetLocalScale(glm::vec3(1, 0, 1));
        m_loadingSlider->gameObject().SetActive(true);
        rt::Tweens::Scale(bar, glm::vec3(1, 1, 1), 0.3f);
    }
    co_await rt::Seconds{0.5f};

    m_load = rt::Engine::Current()->LoadSceneAsync(std::string(MAIN_SCENE));
    // A null operation ends the start-up here: the bar stays on screen and no fade to black
    // follows.
    if (!m_load) {
        Kestu::Log::Error("The main scene could not be loaded.");
        co_return;
    }
    // Activation is held back from the start, so a quick load cannot replace this scene before the
    // bar is full and the screen is black.
    m_load->SetAllowSceneActivation(false);
    // A progress of 0.9 counts as loaded. The bar then jumps from the last value shown to 1 and
    // stays full for a second.
    while (m_load->Progress() < 0.9f) {
        ShowProgress(m_load->Progress());
        co_await rt::NextFrame{};
    }
    co_await rt::EndOfFrame{};
    ShowProgress(1.0f);
    co_await rt::Seconds{1.0f};

    if (m_fadeImage) {
        m_fadeImage->gameObject().SetActive(true);
        FadeTo(*m_fadeImage, 1.0f, 1.0f);
    }
    // As long as the fade above; a shorter wait would switch scenes while the picture is still
    // visible.
    co_await rt::Seconds{1.0f};
    m_load->SetAllowSceneActivation(true);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::IntroScene, "Combyx.IntroScene") {
    type.Field("m_ciCanvas", &Combyx::IntroScene::m_ciCanvas);
    type.Field("m_loadingSlider", &Combyx::IntroScene::m_loadingSlider);
    type.Field("m_loadingText", &Combyx::IntroScene::m_loadingText);
    type.Field("m_fadeImage", &Combyx::IntroScene::m_fadeImage);
}
