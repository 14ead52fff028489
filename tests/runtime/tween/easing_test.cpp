/*
 * Checks the easing curves in three ways: against a table of known values, against the relations
 * between the curves of a family, and through the adjustable overshoot. The table test needs one
 * row for each curve that Easing::COUNT counts, so a new curve needs a new row. The relation test
 * uses no table but depends on the order of the Ease values.
 */
#include "runtime/tween/easing.h"

#include <gtest/gtest.h>

#include <array>

using rt::Ease;
using rt::Easing;

namespace {

struct EaseCase {
    Ease ease;
    std::array<float, 3> at;  // values at t = 0.2, 0.5, 0.7 from the closed-form curves
};

// At 0.5 every in-out curve is at 0.5, where its halves join; 0.2 and 0.7 probe one half each.
constexpr std::array<float, 3> POINTS = {0.2f, 0.5f, 0.7f};

// For example, at t = 0.2 InQuad is 0.2 * 0.2 = 0.04, OutQuad is 1 - 0.8 * 0.8 = 0.36 and
// InOutQuad is 2 * 0.04 = 0.08. Back and Elastic leave the range 0 to 1 on purpose, so results
// must not be clamped.
const EaseCase CASES[] = {
    {Ease::Linear, {0.2f, 0.5f, 0.7f}},
    {Ease::InSine, {0.04894348f, 0.2928932f, 0.5460095f}},
    {Ease::OutSine, {0.309017f, 0.7071068f, 0.8910065f}},
    {Ease::InOutSine, {0.0954915f, 0.5f, 0.7938926f}},
    {Ease::InQuad, {0.04f, 0.25f, 0.49f}},
    {Ease::OutQuad, {0.36f, 0.75f, 0.91f}},
    {Ease::InOutQuad, {0.08f, 0.5f, 0.82f}},
    {Ease::InCubic, {0.008f, 0.125f, 0.343f}},
    {Ease::OutCubic, {0.488f, 0.875f, 0.973f}},
    {Ease::InOutCubic, {0.032f, 0.5f, 0.892f}},
    {Ease::InQuart, {0.0016f, 0.0625f, 0.2401f}},
    {Ease::OutQuart, {0.5904f, 0.9375f, 0.9919f}},
    {Ease::InOutQuart, {0.0128f, 0.5f, 0.9352f}},
    {Ease::InQuint, {0.00032f, 0.03125f, 0.16807f}},
    {Ease::OutQuint, {0.67232f, 0.96875f, 0.99757f}},
    {Ease::InOutQuint, {0.00512f, 0.5f, 0.96112f}},
    {Ease::InExpo, {0.00390625f, 0.03125f, 0.125f}},
    {Ease::OutExpo, {0.75f, 0.96875f, 0.9921875f}},
    {Ease::InOutExpo, {0.0078125f, 0.5f, 0.96875f}},
    {Ease::InCirc, {0.0202041f, 0.1339746f, 0.2858572f}},
    {Ease::OutCirc, {0.6f, 0.8660254f, 0.9539392f}},
    {Ease::InOutCirc, {0.04174243f, 0.5f, 0.9f}},
    {Ease::InBack, {-0.04645056f, -0.0876975f, 0.09286774f}},
    {Ease::OutBack, {0.7058022f, 1.087697f, 1.0802f}},
    {Ease::InOutBack, {-0.09255566f, 0.5f, 1.078833f}},
    {Ease::InElastic, {-0.001953125f, -0.015625f, 0.125f}},
    {Ease::OutElastic, {1.125f, 1.015625f, 1.003906f}},
    {Ease::InOutElastic, {-0.00390625f, 0.5f, 0.9760611f}},
    {Ease::InBounce, {0.06f, 0.234375f, 0.319375f}},
    {Ease::OutBounce, {0.3025f, 0.765625f, 0.930625f}},
    {Ease::InOutBounce, {0.11375f, 0.5f, 0.955f}},
};

}  // namespace

TEST(Easing, MatchesTheClosedFormsAndEndsExactly) {
    ASSERT_EQ(std::size(CASES), static_cast<size_t>(Easing::COUNT));
    for (const auto& c : CASES) {
        SCOPED_TRACE(Easing::Name(c.ease));
        for (size_t i = 0; i < POINTS.size(); ++i) EXPECT_NEAR(Easing::Evaluate(c.ease, POINTS[i]), c.at[i], 2e-6f);
        // A finished tween must sit exactly on its end values, whatever the curve.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        // Exact equality asks more than the formulas give: 2^(10(t - 1)), which matches the InExpo
        // row, is still about 0.001 at t = 0.
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(Easing, OutMirrorsInAndInOutJoinsHalves) {
    // Each family: Out(t) = 1 - In(1 - t), InOut(t) = In(2t) / 2 on the first half.
    for (int first = static_cast<int>(Ease::InSine); first < Easing::COUNT; first += 3) {
        // The casts need every family to be listed as In, Out, InOut in a row, with nothing in
        // between.
        const auto in = static_cast<Ease>(first);
        const auto out = static_cast<Ease>(first + 1);
        const auto inOut = static_cast<Ease>(first + 2);
        SCOPED_TRACE(Easing::Name(in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f}) {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-5f);
            // The skip comes after the mirror check, so these two still get that one. InOutBack at
            // 0.2 is -0.0926, while half of InBack at 0.4 is about -0.0497.
            if (in == Ease::InBack || in == Ease::InElastic) continue;  // their in-out uses its own constants
            if (t < 0.5f) {
                EXPECT_NEAR(Easing::Evaluate(inOut, t), Easing::Evaluate(in, 2.0f * t) / 2.0f, 1e-5f);
            }
        }
    }
}

TEST(Easing, BackOvershootIsAdjustable) {
    // With no overshoot the Back curve loses its square term and is a plain cubic, 0.875 here. The
    // default gives about 1.088 and an overshoot of 3 gives 1.25.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.5f));
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.5f));
}
