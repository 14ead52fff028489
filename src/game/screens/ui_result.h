#pragma once
#include <cstdint>
#include <vector>

#include "framework/ui/ui_layer.h"
#include "game/screens/result_entrance.h"

namespace rt {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class UiImage;
}  // namespace rt

namespace Combyx {

// The result of a level: stars, time and the rating message in a timed entrance, then retry,
// home or next (with a review request once, and an interstitial between levels).
// Arguments: {level, play time in whole seconds, rating}.
class UIResult : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIResult);

    enum class CloseActionType : int32_t { Retry = 0, Home = 1, Next = 2 };

    rt::Transform* m_starGroup = nullptr;
    std::vector<rt::UiImage*> m_stars;
    rt::Text* m_resultText = nullptr;
    rt::Text* m_levelText = nullptr;
    rt::Text* m_timeText = nullptr;
    rt::UiImage* m_backFx = nullptr;
    rt::Button* m_nextButton = nullptr;
    rt::Button* m_noAdButton = nullptr;
    rt::CanvasGroup* m_subInfoCanvas = nullptr;
    rt::UiImage* m_captureBackground = nullptr;
    rt::RectTransform* m_captureGroupRect = nullptr;

    CloseActionType CloseAction() const { return m_closeAction; }
    void SetCloseAction(CloseActionType a) { m_closeAction = a; }
    int32_t PlayTime() const { return m_playTime; }
    int32_t Level() const { return m_level; }
    int32_t Rating() const { return m_rating; }
    bool IsDisableAdverstising() const { return m_isDisableAdverstising; }
    // Input is taken once the entrance has ended.
    bool AcceptsInput() const { return m_closeByBackkey; }

    void OnOpen() override;
    void Close() override;
    void OnClose() override;
    void Close(CloseActionType type);
    void OnRetry() { Close(CloseActionType::Retry); }
    void OnHome() { Close(CloseActionType::Home); }
    void OnNext() { Close(CloseActionType::Next); }
    void OnShare();
    void OnPurchasNoAds();
    void UpdateNoAds();
    void OnPostProcess();

private:
    ResultEntrance Entrance() const;
    rt::Routine ReviewRoutine();

    CloseActionType m_closeAction = CloseActionType::Home;
    int32_t m_playTime = 0;
    int32_t m_level = 0;
    int32_t m_rating = 0;
    bool m_isDisableAdverstising = false;
};

}  // namespace Combyx
