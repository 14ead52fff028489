#pragma once
#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/tween.h"
#include "runtime/ui/graphic.h"

namespace Kestu::UI {

// Recolours the graphic on its object (an image, a text, any graphic) with a colour of the current
// theme whenever the theme or the day/night mode changes. Only the hue is the applier's: the
// opacity stays with whoever fades the graphic (a board cell fading in), unless the theme's
// opacity is asked for.
class ThemeApplyer : public rt::Behaviour {
public:
    RT_COMPONENT(ThemeApplyer);

    // How long a recolouring takes, in real time (screens recolour while the game is paused).
    static constexpr float APPLY_SECONDS = 0.35f;

    // The theme colour's name; empty is the main colour.
    std::string m_colorName;
    // At night use the colour's night entry ("name@night") when the theme has one.
    bool m_followDaylight = true;
    // The opacity becomes the authored one times the theme colour's, for a layer that one mode
    // leaves out (a rim only the night board needs).
    bool m_useThemeAlpha = false;

    // Recolours over APPLY_SECONDS; an applier being enabled recolours at once, so a screen or a
    // pooled object shows up in the current colours rather than fading in from the template's.
    void Apply();

    rt::Graphic* Target() const { return m_target.Get(); }
    float AuthoredAlpha() const { return m_alpha; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    rt::Color Wanted() const;

    rt::Ref<rt::Graphic> m_target;
    float m_alpha = 1;
    rt::Tween m_tween;
};

}  // namespace Kestu::UI
