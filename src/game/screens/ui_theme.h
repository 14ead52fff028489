#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/ui/ui_layer.h"

namespace rt {
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace rt

namespace Combyx {

// The theme picker: a fan of colour swatches, one per theme, and the day/night switch. A pick
// closes the popup; the theme changes once the closing animation is over. The switch applies at
// once. Swatches are the toggles under m_colorToggleGroup, each named by its theme index ("0",
// "1", ...); their changes are subscribed here, so the template binds nothing to them.
class UITheme : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UITheme);

    static constexpr float ARM_SECONDS = 0.5f;

    rt::ToggleGroup* m_colorToggleGroup = nullptr;
    std::vector<rt::Transform*> m_colorAnchors;
    rt::Toggle* m_lightToggle = nullptr;

    void OnOpen() override;
    void Close() override;
    void OnClose() override;

    void OnToggleColor(rt::Toggle* toggle);
    // The same by the swatch's object name, for a binding that passes text.
    void OnToggleColorName(const std::string& name);
    void OnToggleLight(bool isOn);

    int PickedTheme() const { return m_theme; }
    // The swatches in the order they stand for themes.
    const std::vector<rt::Toggle*>& Swatches() const { return m_swatches; }

protected:
    void Awake() override;

private:
    void CollectSwatches();
    void Pick(const std::string& name);

    std::vector<glm::vec3> m_anchorEulerAngles;
    std::vector<rt::Toggle*> m_swatches;
    std::vector<rt::Toggle*> m_subscribed;
    bool m_initialized = false;
    int m_theme = -1;
};

}  // namespace Combyx
