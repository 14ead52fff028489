#include "game/flow/main_scene.h"

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/sound/sound_manager.h"
#include "framework/ui/theme_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/flow_reports.h"
#include "game/flow/subscene_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/ui/vertical_gradient.h"

namespace Combyx {

void MainScene::Awake() { s_instance = this; }

void MainScene::Start() {
    Kestu::Scene::Start();
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    if (m_devIndicator) m_devIndicator->SetActive(config && config->m_isDebugMode);

    rt::Messenger::AddListener(EventDefines::THEME_ON_UPDATED, [this] { ApplyTheme(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_OPTIONS, [this] { ApplyOptions(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_OPTION_LIGHT, [this] { ApplyLight(); }, this);
    rt::Messenger::AddListener(EventDefines::IAP_INITIALIZED, [] { FlowReports::VerifyNoAds(); }, this);
    rt::Messenger::AddListener(EventDefines::IAP_PURCHASED, [] { FlowReports::VerifyNoAds(); }, this);

    if (!m_subsceneManager) {
        m_subsceneManager = gameObject().GetComponentInChildren<SubsceneManager>(true);
    }
    if (m_subsceneManager) m_subsceneManager->Initialize();

    FlowReports::AllowTopBanner();
    FlowReports::FadeInFromCover(1.0f);

    ApplyOptions();
    ApplyLight();
    ApplyTheme();

    FlowReports::VerifyNoAds();
    if (m_subsceneManager) m_subsceneManager->Activate("intro", 0);
}

void MainScene::OnDestroy() {
    rt::Messenger::RemoveAllOf(this);
    if (s_instance == this) s_instance = nullptr;
    Kestu::Scene::OnDestroy();
}

void MainScene::ApplyOptions() {
    if (auto* sound = Kestu::Sound::SoundManager::Instance()) sound->Mute(!Kestu::Options::SoundOn());
    FlowReports::ApplyNotifications(Kestu::Options::AllowNotification());
}

void MainScene::ApplyLight() { ApplyTheme(); }

void MainScene::ApplyTheme() {
    const auto* themes = Kestu::UI::ThemeManager::Instance();
    const Kestu::UI::Theme* theme = themes ? themes->Current() : nullptr;
    ApplyBackground(theme ? theme->m_mainColor : rt::Color::White(), Kestu::Options::IsDaylight());
}

void MainScene::ApplyBackground(const rt::Color& color, bool isDaylight) {
    if (!m_gradientObject) return;
    const float k = isDaylight ? 0.8f : 0.4f;
    const rt::Color c{color.r * k, color.g * k, color.b * k, color.a * k};
    const rt::Color top{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    const rt::Color key{c.r, c.g, c.b, 1.0f};
    m_gradientObject->SetKeys({{top, 0.0f}, {key, 0.75f}, {key, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::MainScene, "Combyx.MainScene") {
    type.Field("m_subsceneManager", &Combyx::MainScene::m_subsceneManager);
    type.Field("m_gradientObject", &Combyx::MainScene::m_gradientObject);
    type.Field("m_devIndicator", &Combyx::MainScene::m_devIndicator);
}
