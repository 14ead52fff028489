// Frames drawn by damage rectangles against full redraws of the same draw list, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/damage_tracker.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/pointer_event_data.h"
#include "runtime/ui/pointer_handler.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/svg_sprite_source.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_system.h"
#include "runtime/ui/vertical_gradient.h"
#include "ui_fixture.h"

namespace {

using ui_test::MakeCanvas;
using ui_test::MakeImage;
using ui_test::MakeRect;

// A hexagon with soft edges and a translucent rim, so sampling and blending both show.
const std::string kHex =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="52" viewBox="0 0 60 52">)"
    R"(<polygon points="15,1 45,1 59,26 45,51 15,51 1,26" fill="#fff" stroke="#000" stroke-opacity="0.4" stroke-width="3"/>)"
    R"(</svg>)";

std::shared_ptr<rt::Sprite> HexSprite() {
    std::vector<uint8_t> bytes(kHex.begin(), kHex.end());
    auto s = std::make_shared<rt::Sprite>(rt::Sprite::FromTexture(rt::ImageCodec::LoadTextureBytes(bytes, "hex.svg")));
    s->source = std::make_shared<rt::SvgSpriteSource>(std::move(bytes), "hex.svg");
    return s;
}

// Follows the pointer while dragged, as a held piece does.
class Follower : public rt::Behaviour, public rt::PointerHandler {
public:
    uint32_t HandledPointerEvents() const override {
        return rt::PointerEvent::Down | rt::PointerEvent::BeginDrag | rt::PointerEvent::Drag;
    }
    void OnDrag(rt::PointerEventData& data) override {
        auto* r = static_cast<rt::RectTransform*>(&transform());
        r->SetAnchoredPosition(r->AnchoredPosition() + glm::vec2(data.delta.x, -data.delta.y));
    }
};

struct DamageRedraw : ::testing::Test {
    testing_support::Harness h;
    std::unique_ptr<rt::SoftwareRenderer> renderer;
    rt::SceneCamera* camera = nullptr;
    std::vector<rt::UiImage*> tiles;
    rt::UiImage* piece = nullptr;
    rt::CanvasGroup* banner = nullptr;
    rt::VerticalGradient* backdrop = nullptr;
    rt::Canvas* canvas = nullptr;
    int partialFrames = 0;
    uint64_t stamp = 0;

    DamageRedraw() {
        h.EnableUi({1080, 1920});
        // One thread, so the frames compared are drawn the same way every run.
        renderer = std::make_unique<rt::SoftwareRenderer>(glm::ivec2{1080, 1920}, 1);
        rt::UiSystem::Install(h.Engine(), renderer.get());
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        camera = rt::GameObject::Create("Camera")->AddComponent<rt::SceneCamera>();
        camera->SetBackgroundColor(rt::Color::FromHex(0xF4F1EA));
        rt::GameObject* root = MakeCanvas();
        canvas = root->GetComponent<rt::Canvas>();
        backdrop = MakeRect("Backdrop", &root->transform(), {0, 0}, {1080, 1920})->AddComponent<rt::VerticalGradient>();
        backdrop->SetKeys({{rt::Color::FromHex(0xFBE7C6), 0}, {rt::Color::FromHex(0xB4E4FF), 1}}, {{0.85f, 0}, {1, 1}});
        const auto hex = HexSprite();
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                auto* t = MakeImage("Tile", &root->transform(), {-300.0f + col * 120.0f + (row % 2) * 60.0f, 400.0f - row * 90.0f},
                                    {110, 95});
                t->SetSprite(hex);
                t->SetColor(rt::Color::FromHex(0x8FB8DE));
                tiles.push_back(t);
            }
        piece = MakeImage("Piece", &root->transform(), {0, -600}, {140, 121});
        piece->SetSprite(hex);
        piece->SetColor(rt::Color::FromHex(0xE8707E));
        piece->gameObject().AddComponent<Follower>();
        rt::GameObject* group = MakeRect("Banner", &root->transform(), {0, 750}, {700, 160});
        banner = group->AddComponent<rt::CanvasGroup>();
        group->AddComponent<rt::UiImage>()->SetColor(rt::Color{0.2f, 0.2f, 0.3f, 0.8f});
        auto* label = MakeRect("Label", &group->transform(), {0, 0}, {660, 120})->AddComponent<rt::Text>();
        label->SetText("Level 120");
        label->SetFontSize(72);
        h.Step();
    }
    ~DamageRedraw() override { rt::UiSystem::Uninstall(); }

    // Steps a frame and checks it against every graphic drawn afresh, whole, into a new frame.
    void StepAndCompare(const std::string& what) {
        h.Step();
        const glm::ivec2 size = renderer->OutputSize();
        rt::DrawList list;
        rt::Canvas::SetDrawCaching(false);
        rt::UiSystem::BuildFrame(list, size);
        rt::Canvas::SetDrawCaching(true);
        rt::SoftwareRenderer full(size, 1);
        full.BeginFrame(camera->BackgroundColor());
        full.Submit(list);
        full.EndFrame();
        const rt::Image& a = renderer->Frame();
        const rt::Image& b = full.Frame();
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        int diff = 0, fx = -1, fy = -1;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.At(x, y) != b.At(x, y) && diff++ == 0) {
                    fx = x;
                    fy = y;
                }
        ASSERT_EQ(diff, 0) << what << ": first at " << fx << "," << fy;
        if (renderer->FrameStamp() == stamp) return;  // nothing changed, nothing drawn
        stamp = renderer->FrameStamp();
        long long area = 0;
        for (const rt::RectInt& r : renderer->DrawnRegions()) area += (long long)r.width * r.height;
        if (area < (long long)size.x * size.y) ++partialFrames;
    }
};

TEST_F(DamageRedraw, EqualsAFullRedrawThroughDragFadeThemeAndResize) {
    StepAndCompare("first frame");
    // A drag of the piece across the board, over tiles and back out.
    const glm::vec2 from = ui_test::Px({0, -600});
    rt::Input::FeedPointerDown(0, from);
    StepAndCompare("press");
    for (int i = 1; i <= 12; ++i) {
        rt::Input::FeedPointerMove(0, from + glm::vec2(7.3f * i, -61.7f * i + 3.1f * float(i * i)));
        StepAndCompare("drag " + std::to_string(i));
    }
    rt::Input::FeedPointerUp(0, from + glm::vec2(90, -300));
    StepAndCompare("release");
    EXPECT_GT(partialFrames, 10) << "the drag should redraw only parts of the frame";

    // The banner fades out over a few frames; one tile fades its colour.
    banner->SetAlpha(0.6f);
    StepAndCompare("fade 0.6");
    banner->SetAlpha(0.25f);
    tiles[9]->CrossFadeColor(rt::Color{0.4f, 0.9f, 0.5f, 1}, 0.1f);
    for (int i = 0; i < 8; ++i) StepAndCompare("fade " + std::to_string(i));
    banner->SetAlpha(0);
    StepAndCompare("faded out");

    // A theme change: new background, backdrop and tile colours.
    camera->SetBackgroundColor(rt::Color::FromHex(0x1E2433));
    backdrop->SetKeys({{rt::Color::FromHex(0x101626), 0}, {rt::Color::FromHex(0x2C3550), 1}}, {});
    for (rt::UiImage* t : tiles) t->SetColor(rt::Color::FromHex(0x46506E));
    StepAndCompare("night theme");
    tiles[20]->SetColor(rt::Color::FromHex(0xFFD166));
    StepAndCompare("one tile recoloured at night");

    // A resize: everything is drawn anew at the new size, then damage again.
    renderer->Resize({1080, 1440});
    StepAndCompare("resized");
    piece->gameObject().SetActive(false);
    StepAndCompare("piece removed after resize");
    EXPECT_GT(partialFrames, 20);
}

TEST_F(DamageRedraw, AGraphicMovedByItsTransformAloneIsDrawnAgainWhileTheRestIsHandedOn) {
    StepAndCompare("first frame");
    StepAndCompare("still");
    const size_t graphics = canvas->GraphicCount();
    EXPECT_EQ(canvas->LastHandedOn(), graphics) << "an unchanged canvas draws nothing afresh";
    // A hop: a tween sets the local position and nothing else, frame after frame.
    rt::Transform& hop = tiles[13]->transform();
    const glm::vec3 home = hop.LocalPosition();
    for (int i = 1; i <= 6; ++i) {
        hop.SetLocalPosition(home + glm::vec3(0, 7.0f * float(i), 0));
        const uint64_t before = stamp;
        StepAndCompare("hop " + std::to_string(i));
        EXPECT_NE(stamp, before) << "hop " << i << " changed nothing on screen";
        EXPECT_EQ(canvas->LastDrawnAfresh(), 1u) << "hop " << i;
        EXPECT_EQ(canvas->LastHandedOn(), graphics - 1) << "hop " << i;
        EXPECT_TRUE(rt::UiSystem::LastFrameInPlace()) << "hop " << i;
    }
    // Grown by its transform, a tile needs a larger raster: not the same batch, so the frame is
    // built anew, handing on the rest.
    tiles[5]->transform().SetLocalScale({1.5f, 1.5f, 1});
    StepAndCompare("a tile grown");
    EXPECT_FALSE(rt::UiSystem::LastFrameInPlace());
    EXPECT_EQ(canvas->LastDrawnAfresh(), 1u);
    tiles[5]->transform().SetLocalScale({1, 1, 1});
    StepAndCompare("and shrunk back");
    // The banner moves, and its label with it: both are drawn again, over and under others.
    rt::Transform& group = banner->transform();
    group.SetLocalPosition(group.LocalPosition() + glm::vec3(37, -405, 0));
    StepAndCompare("banner over the tiles");
    EXPECT_EQ(canvas->LastDrawnAfresh(), 2u);
    hop.SetLocalPosition(home);
    StepAndCompare("hop landed");
    // A change that is not a move (a colour) collects the canvas again, not in place, but only
    // the graphic that changed is drawn afresh; then handing on resumes.
    tiles[2]->SetColor(rt::Color::FromHex(0x5DA271));
    StepAndCompare("recoloured");
    EXPECT_FALSE(rt::UiSystem::LastFrameInPlace());
    EXPECT_EQ(canvas->LastDrawnAfresh(), 1u);
    StepAndCompare("still again");
    EXPECT_EQ(canvas->LastHandedOn(), graphics);
    // A graphic coming (a guide over a cell) is the only one drawn afresh; going, it draws none.
    rt::UiImage* guide = MakeImage("Guide", &canvas->transform(), {60, 130}, {110, 95});
    guide->SetSprite(HexSprite());
    guide->SetColor(rt::Color{0.2f, 0.8f, 0.4f, 0.5f});
    StepAndCompare("a guide came");
    EXPECT_EQ(canvas->LastDrawnAfresh(), 1u);
    EXPECT_EQ(canvas->LastHandedOn(), graphics);
    guide->gameObject().SetActive(false);
    StepAndCompare("the guide went");
    EXPECT_EQ(canvas->LastDrawnAfresh(), 0u);
    // A group's opacity is the state its graphics are drawn in: both of the banner's are drawn again.
    banner->SetAlpha(0.5f);
    StepAndCompare("banner half seen");
    EXPECT_EQ(canvas->LastDrawnAfresh(), 2u);
    EXPECT_GT(partialFrames, 8);
}

TEST(DamageTracker, MarksOldAndNewBoundsOfWhatChanged) {
    const rt::Color white = rt::Color::White();
    auto frameWith = [&](rt::DrawList& list, glm::vec2 moved, float alpha, bool extra) {
        list.Clear({320, 320});
        list.AddRect({0, 0, 320, 320}, rt::Color::FromHex(0x202020));  // a backdrop that never changes
        list.AddRect({10, 10, 20, 20}, white);
        list.AddRect({moved.x, moved.y, 20, 20}, rt::Color{1, 0, 0, alpha});
        if (extra) list.AddRect({200, 250, 10, 10}, white);
        list.AddRect({100, 100, 20, 20}, white);
    };
    rt::DamageTracker tracker;
    rt::DrawList list;
    frameWith(list, {40, 40}, 1, false);
    ASSERT_TRUE(tracker.Update(list, 0).size() == 1 && tracker.Everything()) << "the first frame is all damage";
    frameWith(list, {40, 40}, 1, false);
    EXPECT_TRUE(tracker.Update(list, 0).empty()) << "an unchanged frame is no damage";
    EXPECT_EQ(tracker.Update(list, 1).size(), 1u) << "a new background is everything";
    EXPECT_TRUE(tracker.Everything());

    auto covers = [&](int x, int worldY) {
        const int y = 320 - worldY;  // the list's pixels run down, its world up
        for (const rt::RectInt& r : tracker.Damage())
            if (x >= r.x && x < r.XMax() && y >= r.y && y < r.YMax()) return true;
        return false;
    };
    frameWith(list, {40, 40}, 1, false);
    tracker.Update(list, 0);  // settle
    frameWith(list, {150, 40}, 1, false);  // moved: old and new places
    tracker.Update(list, 0);
    EXPECT_TRUE(covers(45, 45) && covers(155, 45));
    EXPECT_FALSE(covers(15, 15) || covers(105, 105));
    frameWith(list, {150, 40}, 0.5f, false);  // faded in place
    tracker.Update(list, 0);
    EXPECT_TRUE(covers(155, 45));
    EXPECT_FALSE(covers(45, 45) || covers(105, 105));
    frameWith(list, {150, 40}, 0.5f, true);  // an item added between unchanged ones
    tracker.Update(list, 0);
    EXPECT_TRUE(covers(205, 255));
    EXPECT_FALSE(covers(155, 45) || covers(105, 105) || covers(15, 15));
    frameWith(list, {150, 40}, 0.5f, false);  // and removed
    tracker.Update(list, 0);
    EXPECT_TRUE(covers(205, 255));
    EXPECT_FALSE(covers(105, 105));
    for (size_t i = 0; i < tracker.Damage().size(); ++i)
        for (size_t j = i + 1; j < tracker.Damage().size(); ++j)
            EXPECT_TRUE(tracker.Damage()[i].Intersect(tracker.Damage()[j]).Empty()) << "rectangles overlap";
}

}  // namespace
