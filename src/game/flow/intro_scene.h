#pragma once
#include <memory>
#include <string_view>

#include "framework/core/scene.h"
#include "runtime/core/routine.h"
#include "runtime/template/type_registry.h"

namespace rt {
class AsyncOperation;
class CanvasGroup;
class Slider;
class Text;
class UiImage;
}  // namespace rt

namespace Combyx {

// The start-up scene's controller: display basics, the persistent managers in their fixed order,
// then the main scene loaded behind a loading bar and handed over behind a fade to black.
class IntroScene : public Kestu::Scene {
public:
    RT_COMPONENT(IntroScene);

    static constexpr std::string_view MAIN_SCENE = "MainScene";

    // Scene content.
    rt::CanvasGroup* m_ciCanvas = nullptr;
    rt::Slider* m_loadingSlider = nullptr;
    rt::Text* m_loadingText = nullptr;
    rt::UiImage* m_fadeImage = nullptr;

    // The main scene's load while it runs (null before, and when the scene is not registered).
    const std::shared_ptr<rt::AsyncOperation>& LoadOperation() const { return m_load; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitManagers();
    rt::Routine LoadingMainScene();
    void ShowProgress(float value);

    rt::RoutineHandle m_loading;
    std::shared_ptr<rt::AsyncOperation> m_load;
};

}  // namespace Combyx
