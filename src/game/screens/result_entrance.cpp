/*
 * Plays the entrance of a result screen as a coroutine. Hide puts the widgets in their starting
 * state; Run then waits, awaits Stars, and brings in the glow and lower group before the applause
 * and the callback. Tweens run alongside the waits, so the waits alone set the pace.
 */
#include "game/screens/result_entrance.h"

#include <glm/gtc/quaternion.hpp>

#include "framework/ui/ui_sound.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {
namespace {
// Sets the start value at once, so the old alpha does not show before the tween's first step. The
// tween uses `graphic` by reference, so the graphic must still exist while it runs.
template <class G>
void FadeFrom(G& graphic, float from, float to, float duration) {
    graphic.SetAlpha(from);
    rt::Tweens::To(
        &graphic, [&graphic] { return graphic.Alpha(); }, [&graphic](float a) { graphic.SetAlpha(a); }, to, duration);
}
}  // namespace

// The lower group is only made transparent, as Run fades it in without activating it.
void ResultEntrance::Hide() const {
    if (glow) glow->gameObject().SetActive(false);
    if (lowerGroup) lowerGroup->SetAlpha(0);
    if (message) message->gameObject().SetActive(false);
    if (starGroup) starGroup->gameObject().SetActive(false);
}

rt::Routine ResultEntrance::Stars(ResultEntrance w, int32_t rating) {
    for (rt::UiImage* star : w.stars)
        if (star) star->gameObject().SetActive(false);
    if (w.starGroup) w.starGroup->gameObject().SetActive(true);
    // Rating 0 shows one star and rating 2 three, never more than there are widgets.
    for (int32_t i = 0; i <= rating && i < static_cast<int32_t>(w.stars.size()); ++i) {
        rt::UiImage* star = w.stars[static_cast<size_t>(i)];
        if (!star) continue;
        star->gameObject().SetActive(true);
        rt::Transform& t = star->transform();
        t.SetLocalScale(glm::vec3(3.0f));
        t.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
        rt::Tweens::Scale(t, 1.0f, 0.75f).SetEase(rt::Ease::OutBack);
        rt::Tweens::LocalRotate(t, glm::vec3(0.0f), 0.5f).SetEase(rt::Ease::OutQuad);
        FadeFrom(*star, 0.0f, 1.0f, 0.5f);
        // Each star takes 0.25 seconds in all, so the next one starts while this one is still
        // scaling.
        co_await rt::Seconds{0.05f};
        Kestu::UI::UISound::Play("hint");
        co_await rt::Seconds{0.2f};
    }
    if (w.message) {
        w.message->gameObject().SetActive(true);
        FadeFrom(*w.message, 0.0f, 1.0f, 1.0f);
    }
}

rt::Routine ResultEntrance::Run(ResultEntrance w, float delay, int32_t rating, std::function<void()> done) {
    co_await rt::Seconds{delay};
    // The sequence's own pause, after the screen's delay.
    co_await rt::Seconds{0.5f};
    co_await Stars(w, rating);
    if (w.glow) {
        w.glow->gameObject().SetActive(true);
        w.glow->transform().SetLocalScale(glm::vec3(0.0f));
        rt::Tweens::Scale(w.glow->transform(), 1.0f, 0.5f).SetEase(rt::Ease::OutBack);
        FadeFrom(*w.glow, 0.0f, 1.0f, 0.5f);
    }
    if (w.lowerGroup) FadeFrom(*w.lowerGroup, 0.0f, 1.0f, 0.5f);
    // Lets the half-second fades above finish before the applause.
    co_await rt::Seconds{0.5f};
    Kestu::UI::UISound::Play("clap");
    if (done) done();
}

}  // namespace Combyx
