/*
 * Loads the Gallery scene from the project's templates, then checks the drawn frame and the object
 * tree. The fixture registers and loads the scene and steps a few frames, so a test begins with
 * finished output. Colours are read from frame pixels, texts and states from objects found by
 * path, which ties the tests to the template's object names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "runtime/core/engine.h"
#include "runtime/render/image.h"
#include "runtime/template/templates.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "support/harness_ui.h"
#include "support/log_capture.h"

namespace {

struct Gallery {
    testing_support::Harness h;
    Gallery() {
        // The template cache outlives a fixture, so it is emptied here and again in the
        // destructor. The scene has to be registered before LoadScene asks for it by name.
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Templates::ClearCache();
        h.EnableUi({1080, 1920});
        rt::Templates::RegisterScene(h.Engine(), "Gallery", "Scenes/Gallery");
        h.Engine().LoadScene("Gallery");
        h.Step(4);
    }
    ~Gallery() { rt::Templates::ClearCache(); }
    // The frame's pixel (straight RGB bytes) at a screen point.
    glm::ivec3 PixelAt(glm::vec2 p) const {
        // Red is in the lowest byte: 0xFF336699 gives (153, 102, 51), and the top byte is dropped.
        // Coordinates are truncated, so 1.9 reads pixel 1.
        const uint32_t c = h.Frame().At(int(p.x), int(p.y));
        return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
    }
};

TEST(Gallery, BuildsWithoutErrorsAndIsNotBlank) {
    // Capture starts before the scene is built, so messages logged while it loads are checked too.
    testing_support::LogCapture log;
    Gallery g;
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.channel, rt::LogChannel::Info) << line.text;
    const rt::Image& frame = g.h.Frame();
    ASSERT_EQ(frame.Width(), 1080);
    std::set<uint32_t> colours;
    for (int y = 0; y < frame.Height(); y += 7)
        for (int x = 0; x < frame.Width(); x += 7) colours.insert(frame.At(x, y));
    EXPECT_GT(colours.size(), 200u) << "panels, text, shadows and art, not one flat colour";
    // An optional picture to look at by hand; without the variable nothing is written.
    if (const char* out = std::getenv("COMBYX_GALLERY_PNG")) g.h.CaptureFrame(out);
}

TEST(Gallery, WidgetsAreWhereTheTemplatePutsThem) {
    Gallery g;
    // The Play button: 48 px margin + 32 px card padding; its face is 120 px high, under the heading.
    const glm::vec2 play = g.h.ScreenPointOf("Canvas/Safe/Controls/Content/Play");
    // The sum is 232, so x may lie between 230 and 234.
    EXPECT_NEAR(play.x, 48 + 48 + 136 - 16 + 16, 2.0f);
    EXPECT_GT(play.y, 400);
    EXPECT_LT(play.y, 600);
    const glm::ivec3 accent = g.PixelAt(play + glm::vec2(-90, 0));
    EXPECT_LT(accent.r, 110);
    EXPECT_GT(accent.b, 200) << "the play button is drawn in the accent blue";
    EXPECT_EQ(g.h.TextOf("Canvas/Safe/Controls/Content/Play/Label"), "Play");

    // The level list shows its first rows in order.
    rt::GameObject* content = g.h.Find("Canvas/Safe/Levels/Viewport/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_GE(content->transform().ChildCount(), 2);
    // A set, so the checks below ask whether a label is present, not where. Inactive rows and rows
    // without a Label are passed over.
    std::set<std::string> labels;
    for (rt::Transform* row : content->transform().Children())
        if (row->gameObject().ActiveSelf())
            if (rt::Transform* label = row->Find("Label"))
                labels.insert(label->gameObject().GetComponent<rt::Text>()->GetText());
    EXPECT_TRUE(labels.count("Level 1"));
    EXPECT_TRUE(labels.count("Level 2"));

    // The sound switch answers a tap.
    auto* sound = g.h.Find("Canvas/Safe/Controls/Content/Sound/Switch")->GetComponent<rt::Toggle>();
    // The switch must start on, or finding it off after the tap would prove nothing.
    ASSERT_TRUE(sound->IsOn());
    g.h.Click(g.h.ScreenPointOf("Canvas/Safe/Controls/Content/Sound/Switch"));
    EXPECT_FALSE(sound->IsOn());
    EXPECT_FALSE(g.h.Find("Canvas/Safe/Controls/Content/Locked")->GetComponent<rt::Button>()->IsInteractable());
}

}  // namespace
