#pragma once
#include "framework/ui/ui_layer.h"
#include "runtime/core/routine.h"

namespace rt {
class Button;
}

namespace Combyx {

// The intro sub-scene's display: start, settings and (with a newer published version) update;
// asks players in the EU or Korea for their agreement once.
class UIIntro : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIIntro);

    rt::Button* m_startButton = nullptr;
    rt::Button* m_updateButton = nullptr;

    void OnOpen() override;
    void OnStart();
    virtual void OnSetting();
    void OnUpdate();
    void CheckTermsAndPrivacy();

private:
    rt::Routine StartRoutine();
    rt::Routine ReportReady();
    void ResetStartButton();
};

}  // namespace Combyx
