/*
 * Loads the gallery scene from the repository's own assets, draws it on a 1080 × 1920 screen and
 * drives it with taps and keys. Each test creates a Gallery, which loads the scene and steps a few
 * frames, and then finds widgets by their path, taps their screen points and reads widget state,
 * the open screens or pixels. Since widgets are found by path, renaming a node in the template
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "framework/platform/device.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"
#include "runtime/core/engine.h"
#include "runtime/render/image.h"
#include "runtime/template/templates.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "support/harness_ui.h"
#include "support/log_capture.h"

namespace {

constexpr const char* HUD = "Canvas/Root/Hud/Gallery/Content/";

// Owns a harness with the scene loaded and ready for input. The language is fixed to en_US before
// loading, so texts such as "Play" do not depend on the machine. The constructor changes the
// process-wide language, resource root and template cache; the destructor clears the cache and
// resets the device overrides while the harness, a member, still exists.
struct Gallery {
    testing_support::Harness h;
    explicit Gallery(const char* scene = "Gallery") {
        Kestu::Sys::Device::SetLanguageOverride("en_US");
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Templates::ClearCache();
        h.EnableUi({1080, 1920});
        rt::Templates::RegisterScene(h.Engine(), scene, std::string("Scenes/") + scene);
        h.Engine().LoadScene(scene);
        h.Step(4);
    }
    ~Gallery() {
        rt::Templates::ClearCache();
        Kestu::Sys::Device::ResetOverrides();
    }
    // The frame's pixel (straight RGB bytes) at a screen point.
    glm::ivec3 PixelAt(glm::vec2 p) const {
        // Red is in the lowest byte, then green, then blue.
        const uint32_t c = h.Frame().At(int(p.x), int(p.y));
        return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
    }
    std::string Path(const std::string& rest) const { return HUD + rest; }
};

TEST(Gallery, BuildsWithoutErrorsAndIsNotBlank) {
    // Must come before the Gallery, so that messages logged while the scene loads are captured
    // too.
    testing_support::LogCapture log;
    Gallery g;
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;
    const rt::Image& frame = g.h.Frame();
    ASSERT_EQ(frame.Width(), 1080);
    std::set<uint32_t> colours;
    // Looking at every seventh pixel in both directions keeps the count quick: a 1080 × 1920 frame
    // gives 155 × 275 samples.
    for (int y = 0; y < frame.Height(); y += 7)
        for (int x = 0; x < frame.Width(); x += 7) colours.insert(frame.At(x, y));
    EXPECT_GT(colours.size(), 200u) << "panels, text, shadows and art, not one flat colour";
    // Setting this variable saves the frame as a picture to look at; without it the test writes
    // nothing.
    if (const char* out = std::getenv("COMBYX_GALLERY_PNG")) g.h.CaptureFrame(out);
}

TEST(Gallery, WidgetsAreWhereTheTemplatePutsThemAndAnswer) {
    Gallery g;
    // The Play button: 48 px margin + 32 px card padding; its face is 120 px high, under the heading.
    const glm::vec2 play = g.h.ScreenPointOf(g.Path("Controls/Content/Play"));
    // The sum is 232, with 2 px of tolerance, so changing the template's margins or paddings means
    // changing it here.
    EXPECT_NEAR(play.x, 48 + 48 + 136 - 16 + 16, 2.0f);
    EXPECT_GT(play.y, 400);
    EXPECT_LT(play.y, 600);
    const glm::ivec3 accent = g.PixelAt(play + glm::vec2(-90, 0));
    EXPECT_LT(accent.r, 110);
    EXPECT_GT(accent.b, 200) << "the play button is drawn in the accent blue";
    EXPECT_EQ(g.h.TextOf(g.Path("Controls/Content/Play/Label")), "Play") << "looked up in the text table";
    EXPECT_FALSE(g.h.Find(g.Path("Controls/Content/Locked"))->GetComponent<rt::Button>()->IsInteractable());

    // The sound switch answers a tap.
    auto* sound = g.h.Find(g.Path("Controls/Content/Switches/Sound"))->GetComponent<rt::Toggle>();
    // The tap flips the switch, so it has to start on for the check after it to mean anything.
    ASSERT_TRUE(sound->IsOn());
    g.h.Click(g.h.ScreenPointOf(g.Path("Controls/Content/Switches/Sound")));
    EXPECT_FALSE(sound->IsOn());

    // The settings button opens a popup over the gallery; the back key closes it.
    g.h.Click(g.h.ScreenPointOf(g.Path("Controls/Content/Settings")));
    auto* ui = Kestu::UI::UIManager::Instance();
    EXPECT_TRUE(ui->IsOpen("GallerySettings"));
    g.h.StepSeconds(0.9f);
    // The key is down for one frame and released before time runs on, which makes it a single
    // press.
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    g.h.Step();
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    g.h.StepSeconds(0.4f);
    EXPECT_FALSE(ui->IsOpen("GallerySettings"));

    // The dialog buttons open the two message boxes.
    g.h.Click(g.h.ScreenPointOf(g.Path("Widgets/Content/Dialogs/TwoButtons")));
    auto* message = ui->Find<Kestu::UI::UIMessage>("Message");
    ASSERT_NE(message, nullptr);
    // A visible right button is what tells the two-button box from the one-button box, as both are
    // found under the name "Message".
    EXPECT_TRUE(message->m_rightButton->gameObject().ActiveSelf());
}

TEST(Gallery, StandsStillOnceItsCountersHaveRunAndTheGiftStartsTheBadge) {
    Gallery g;
    g.h.StepSeconds(8);
    EXPECT_FALSE(Kestu::UI::UIManager::Instance()->IsOpen("Message")) << "no tour";
    // Zero is also the baseline for the tap below: any tween counted after it was started by the
    // gift.
    EXPECT_EQ(rt::Tweens::ActiveCount(), 0u) << "nothing moves";
    g.h.Click(g.h.ScreenPointOf(g.Path("Widgets/Content/Gift")));
    g.h.Step();
    EXPECT_GT(rt::Tweens::ActiveCount(), 0u) << "the badge hops";
}

TEST(Gallery, TheTourShowsBothMessageBoxesAndANotice) {
    Gallery g("GalleryTour");
    auto* ui = Kestu::UI::UIManager::Instance();
    // The waits add up: the one-button box is checked after about 2.5 s, the two-button box after
    // 5.5 s and the notice after 8.5 s. Changing the tour's timing shifts all three.
    g.h.StepSeconds(2.5f);
    auto* one = ui->Find<Kestu::UI::UIMessage>("Message");
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->m_rightButton->gameObject().ActiveSelf());
    g.h.StepSeconds(3.0f);
    auto* two = ui->Find<Kestu::UI::UIMessage>("Message");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->m_rightButton->gameObject().ActiveSelf());
    g.h.StepSeconds(3.0f);
    EXPECT_FALSE(ui->IsOpen("Message"));
    EXPECT_TRUE(ui->IsOpen("Noti"));
}

}  // namespace
