#pragma once
#include "runtime/template/type_registry.h"
#include <vector>

#include "runtime/ui/graphic.h"

namespace rt {

// A rectangle shaded from top (time 0) to bottom (time 1) through colour keys and opacity keys,
// both interpolated linearly (backgrounds).
class VerticalGradient : public Graphic {
public:
    RT_COMPONENT(VerticalGradient);

    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& ColorKeys() const { return m_colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return m_alphaKeys; }
    // The colour at a time from the top, before the graphic's own colour is applied.
    Color Evaluate(float time) const;

    void Populate(DrawList& list, float pixelsPerUnit) override;

protected:
    std::vector<ColorKey> m_colorKeys{{Color::White(), 0}, {Color::White(), 1}};
    std::vector<AlphaKey> m_alphaKeys{{1, 0}, {1, 1}};
};

}  // namespace rt
