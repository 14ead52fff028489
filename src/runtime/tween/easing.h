#pragma once

namespace rt {

// The easing curves: each maps progress t in [0, 1] to eased progress (0 at 0, 1 at 1; back and
// elastic overshoot in between).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    // Used when a tween names no ease.
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;
    static constexpr int COUNT = static_cast<int>(Ease::InOutBounce) + 1;

    // `overshoot` only affects the back curves. t is clamped to [0, 1].
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);
    static const char* Name(Ease ease);
};

}  // namespace rt
