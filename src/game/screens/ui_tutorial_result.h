#pragma once
#include <vector>

#include "framework/ui/ui_layer.h"
#include "game/screens/result_entrance.h"

namespace rt {
class CanvasGroup;
class Text;
class UiImage;
}  // namespace rt

namespace Combyx {

// After the last tutorial level: three stars, then the lobby or the first level to play.
class UITutorialResult : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UITutorialResult);

    rt::Transform* m_starGroup = nullptr;
    std::vector<rt::UiImage*> m_stars;
    rt::Text* m_resultText = nullptr;
    rt::UiImage* m_backFx = nullptr;
    rt::CanvasGroup* m_subInfoCanvas = nullptr;

    bool IsPlay() const { return m_isPlay; }
    void SetIsPlay(bool play) { m_isPlay = play; }

    void OnOpen() override;
    void OnClose() override;
    void OnHome();
    void OnPlay();

private:
    bool m_isPlay = false;
};

}  // namespace Combyx
