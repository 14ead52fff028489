#pragma once
#include <functional>
#include <string>

#include "framework/core/scene.h"
#include "runtime/core/routine.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace rt {
class GameObject;
class VerticalGradient;
}  // namespace rt

namespace Kestu::Table {
class ProductDefine;
class Reward;
}  // namespace Kestu::Table

namespace Combyx {

class SubsceneManager;

// The main scene's controller: wires the global reactions (options, theme, day and night, the
// ad-free purchase), owns the background and starts the first sub-scene.
class MainScene : public Kestu::Scene {
public:
    RT_COMPONENT(MainScene);

    static MainScene* Instance() { return s_instance; }

    // Scene content.
    SubsceneManager* m_subsceneManager = nullptr;
    rt::Ref<rt::VerticalGradient> m_gradientObject;  // a handle: the gradient may go before this scene does
    rt::GameObject* m_devIndicator = nullptr;

    SubsceneManager* Subscenes() const { return m_subsceneManager; }

    // Game-wide services the screens use.
    bool ShowRewardAdvertising(const Kestu::Table::Reward* reward, std::function<void(bool)> resultCallback);
    bool ShowCommonRewardAdvertising(std::function<void(bool)> resultCallback);
    bool PurchaseNoAds(std::function<void(bool)> callback);
    void VerifyNoAds();
    void ShareApps(const std::string& attachFile, std::function<void()> callback);

    static constexpr const char* SHARE_MESSAGE = "It's my best score. Can you beat me?";

    void ApplyBackground(const rt::Color& color, bool isDaylight);
    void ApplyOptions();
    void ApplyLight();
    void ApplyTheme();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPurchsedNoAds(Kestu::Table::ProductDefine* product, bool result);
    rt::Routine ShareRoutine(std::string attachFile, std::function<void()> callback);

    std::function<void(bool)> m_noAdsPurchaseCallback;
    static inline MainScene* s_instance = nullptr;
};

}  // namespace Combyx
