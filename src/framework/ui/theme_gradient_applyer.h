#pragma once
#include <string>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/tween.h"
#include "runtime/ui/vertical_gradient.h"

namespace Kestu::UI {

// The gradient form of ThemeApplyer: recolours the colour keys of the vertical gradient on its
// object, key i with the theme colour m_colorNames[i], keeping each key's own opacity. Keys past
// the list keep their authored colour.
class ThemeGradientApplyer : public rt::Behaviour {
public:
    RT_COMPONENT(ThemeGradientApplyer);

    std::vector<std::string> m_colorNames;
    bool m_followDaylight = true;

    void Apply();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    rt::Ref<rt::VerticalGradient> m_target;
    rt::Tween m_tween;
};

}  // namespace Kestu::UI
