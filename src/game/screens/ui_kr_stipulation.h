#pragma once
#include <vector>

#include "framework/ui/ui_layer.h"
#include "runtime/core/date_time.h"
#include "runtime/core/routine.h"

namespace rt {
class Toggle;
}  // namespace rt

namespace Combyx {

// The terms for players in Korea: one toggle per required agreement. Nothing happens until
// every one is on; then the agreement is stored, the toggles lock and, half a second later, a
// message names the date and the product. Its button closes the screen. The toggles' changes are
// subscribed here; back-key closing is off in the template.
class UIKRStipulation : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIKRStipulation);

    static constexpr float MESSAGE_DELAY = 0.5f;

    std::vector<rt::Toggle*> m_toggles;

    void OnToggle(rt::Toggle* toggle);
    void OnToggleName(const std::string& name);
    void ShowMessage();
    // The screen's agreement message: "agreed_terms" with the long date and the product name.
    static std::string AgreementText(rt::DateTime date);

    bool Agreed() const { return m_aggreed; }

protected:
    void Awake() override;

private:
    rt::Routine ShowMessageLater();
    bool m_aggreed = false;
};

}  // namespace Combyx
