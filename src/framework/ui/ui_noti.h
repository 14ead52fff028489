#pragma once
#include "framework/ui/ui_layer.h"
#include "runtime/core/ref.h"
#include "runtime/ui/text.h"

namespace Kestu::UI {

// The notice ("Noti"): one line that closes itself after m_duration seconds of game time.
// Arguments: a text-table key, and optionally true when it is a ready text instead.
class UINoti : public UILayer {
public:
    RT_COMPONENT(UINoti);

    float m_duration = 2;
    rt::Ref<rt::Text> m_messageText;

    float RemainedTime() const { return m_remainedTime; }
    void OnOpen() override;

protected:
    void Update() override;

private:
    float m_remainedTime = 0;
};

}  // namespace Kestu::UI
