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
    // The update button waits 200 units right of its place, disabled, and slides in when the
    // remote configuration names a newer version.
    void VerifyVersion();

    static constexpr float UPDATE_OFFSET = 200.0f;
    static constexpr float UPDATE_SLIDE_SECONDS = 0.5f;

protected:
    void Awake() override;

private:
    rt::Routine StartRoutine();
    rt::Routine ReportReady();
    void ResetStartButton();
    float m_updateX = 0;  // the update button's authored horizontal place
};

}  // namespace Combyx
