#pragma once
#include <cstdint>
#include <functional>

#include "framework/ui/ui_layer.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Text;
}

namespace Combyx {

class FieldSubscene;

// The base of the in-level displays: the level label, and the back key opening the pause dialog.
class UIPlay : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIPlay);

    rt::Text* m_levelText = nullptr;

    bool Back() override;
    virtual void SetSubscene(FieldSubscene* fieldSubscene) {}
    virtual void OnReady() {}
    virtual void OnEnd() {}
    virtual void UpdateLevelInfo(int32_t level);
    void OnReset();
    // Leaving the level from a dialog over this display (the pause's Retry and Home) goes through
    // here, so a display with unsaved work can ask first.
    virtual void ConfirmLeave(std::function<void()> leave) { leave(); }

    int32_t ShownLevel() const { return m_level; }

protected:
    int32_t m_level = 0;
};

}  // namespace Combyx
