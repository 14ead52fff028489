/*
 * Drives the UI manager through its public calls and checks the state it leaves behind: popup
 * stack, layer parents, alpha, sounds and log lines. UIManagerTest writes small screen templates
 * to disk and builds a manager from them, so most tests open a screen by name, advance the harness
 * clock and look again. The set-up tests call Build() themselves because the screen size, safe
 * area or canvas order is what they vary. Fade tests reuse the same screens and add access to the
 * cover. Time moves by the harness steps, so each wait has to be longer than the animation it is
 * meant to outlast.
 */
#include "framework/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/ui/fade_image.h"
#include "runtime/core/paths.h"
#include "runtime/render/image.h"
#include "runtime/render/image_codec.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

using Kestu::ArgumentList;
using Kestu::UI::UILayer;
using Kestu::UI::UIManager;
using testing_support::LogCapture;

namespace ui_test {

// A screen that counts what the manager calls on it.
class CountingLayer : public UILayer {
public:
    RT_COMPONENT(CountingLayer);
    int awakes = 0, starts = 0, opens = 0, closes = 0, backs = 0;
    // Returned as it stands by Back(), so a test decides whether this screen claims to have dealt
    // with the back key.
    bool m_handlesBack = false;
    void OnOpen() override {
        UILayer::OnOpen();
        ++opens;
    }
    void OnClose() override {
        ++closes;
        UILayer::OnClose();
    }
    // Does not call the base class: the answer comes from m_handlesBack alone, and the call is
    // counted even when the screen declines.
    bool Back() override {
        ++backs;
        return m_handlesBack;
    }

protected:
    void Awake() override {
        UILayer::Awake();
        ++awakes;
    }
    void Start() override {
        UILayer::Start();
        ++starts;
    }
};

}  // namespace ui_test

// The name given here is the one the templates in SetUp() use for their component, so the two
// strings must stay the same. Declaring the base ties the type to UILayer, whose settings such as
// m_layerType the templates also fill in.
RT_REGISTER_TYPE(ui_test::CountingLayer, "Test.CountingLayer") {
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_handlesBack", &ui_test::CountingLayer::m_handlesBack);
}

namespace ui_test {
namespace {

class UIManagerTest : public UiTest {
protected:
    // Templates are written before Build(). They differ in one respect each: Popup may be closed
    // by the back key while Locked does not set that flag, Quit carries a plain UILayer instead of
    // the counting class, and Plain has no layer component at all, which makes it the broken
    // template.
    void SetUp() override {
        UiTest::SetUp();
        WriteScreen("Hud", Screen("Hud", "Test.CountingLayer", R"("m_layerType": "Hud")"));
        WriteScreen("Popup", Screen("Popup", "Test.CountingLayer", R"("m_layerType": "Popup", "m_closeByBackkey": true)"));
        WriteScreen("Locked", Screen("Locked", "Test.CountingLayer", R"("m_layerType": "Popup")"));
        WriteScreen("Tip", Screen("Tip", "Test.CountingLayer", R"("m_layerType": "Tip")"));
        WriteScreen("Quit", Screen("Quit", "Kestu.UI.UILayer", R"("m_layerType": "Popup")"));
        WriteScreen("Plain", R"({"name": "Plain", "transform": {"type": "rt.RectTransform"}})");
        Build();
    }
    CountingLayer* OpenCounting(std::string_view name, const ArgumentList& args = {}) {
        return m_ui->Open<CountingLayer>(name, args);
    }
    // Requires a child named "Content" that has a RectTransform; the lookup result is used without
    // a check. This is the part that slides, while the alpha is read from the layer's canvas
    // group.
    rt::RectTransform& Content(UILayer* layer) {
        return *static_cast<rt::RectTransform*>(layer->transform().Find("Content"));
    }
};

// Tips share the popup root and the stack with popups, so the modal state can't be read from the
// stack being non-empty or from its top entry. After the third call the top is a tip, yet the
// popup beneath keeps the UI modal.
TEST_F(UIManagerTest, PopupsAndTipsStackUnderThePopupRootAndOnlyPopupsAreModal) {
    EXPECT_FALSE(m_ui->IsModalOpen());
    CountingLayer* tip = OpenCounting("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject().Name(), "Tip");
    EXPECT_EQ(tip->transform().Parent(), m_ui->m_popupLayer);
    EXPECT_TRUE(m_ui->IsOpen("Tip"));
    EXPECT_FALSE(m_ui->IsModalOpen()) << "a tip alone is not modal";
    CountingLayer* popup = OpenCounting("Popup");
    EXPECT_TRUE(m_ui->IsModalOpen());
    OpenCounting("Tip");  // raises the tip above the popup: the popup still counts
    EXPECT_EQ(m_ui->PopupStack().back(), tip);
    EXPECT_TRUE(m_ui->IsModalOpen());
    EXPECT_EQ(popup->opens, 1);
    // Three opens but two sounds: the second open of Tip raises the existing one and plays
    // nothing.
    EXPECT_EQ(SoundCount("dialog_open"), 2u);
}

// Opening a name that is already stacked returns the same object and moves it to the top of both
// the stack and the sibling order. OnOpen is not run again, the first arguments stay and no sound
// is played.
TEST_F(UIManagerTest, ReopeningAStackedPopupOnlyRaisesIt) {
    CountingLayer* a = OpenCounting("Popup", {1});
    CountingLayer* b = OpenCounting("Locked");
    ASSERT_EQ(m_ui->PopupStack().back(), b);
    const size_t sounds = m_sounds.size();
    EXPECT_EQ(OpenCounting("Popup", {2}), a);
    EXPECT_EQ(m_ui->PopupStack().back(), a);
    // Later siblings are drawn over earlier ones, so the last index is the top. With two popups
    // under the root the raised one goes from index 0 to index 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), static_cast<int>(m_ui->m_popupLayer->ChildCount()) - 1)
        << "drawn on top";
    EXPECT_EQ(a->opens, 1);
    EXPECT_EQ(a->Arguments()[0].AsInt(), 1) << "the new arguments are not passed on";
    EXPECT_EQ(m_sounds.size(), sounds);
}

// A HUD goes through one Awake and one Start however often it is opened. Close() deactivates it
// and parks it under m_popupStorage, and the next Open() brings the same object back with fresh
// arguments. That is the opposite of a stacked popup, which keeps its old arguments when opened
// again.
TEST_F(UIManagerTest, HudsAreCachedHiddenOnCloseAndReopenedWithNewArguments) {
    CountingLayer* hud = OpenCounting("Hud", {"first"});
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(m_ui->CurrentHud(), hud);
    EXPECT_EQ(hud->transform().Parent(), m_ui->m_hudLayer);
    EXPECT_FALSE(m_ui->IsOpen("Hud")) << "HUDs are not on the popup stack";
    EXPECT_EQ(m_ui->Find("Hud"), hud);
    EXPECT_EQ(hud->CanvasGroup()->Alpha(), 1.0f) << "a HUD is never animated";
    // Start runs with a frame, not inside Open(), so a step is needed before IsStarted() can hold.
    m_h->Step();
    EXPECT_TRUE(hud->IsStarted());

    int callbacks = 0;
    hud->OnClosedCallback = [&] { ++callbacks; };
    hud->Close();
    // The callback has run by the time Close() returns, with no step between, as a HUD has no
    // closing animation to wait for.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(hud->gameObject().ActiveSelf());
    EXPECT_EQ(hud->transform().Parent(), m_ui->m_popupStorage);
    EXPECT_EQ(m_ui->CurrentHud(), hud) << "the current HUD stays";
    m_h->Step();

    EXPECT_EQ(OpenCounting("Hud", {"second"}), hud);
    EXPECT_EQ(hud->Arguments()[0].AsText(), "second");
    EXPECT_TRUE(hud->gameObject().ActiveSelf());
    EXPECT_EQ(hud->transform().Parent(), m_ui->m_hudLayer);
    // The closing state must be cleared on reopening, otherwise the cached HUD would come back
    // still marked as closing.
    EXPECT_FALSE(hud->IsClosing());
    m_h->Step();
    // Two opens against one Awake and one Start show that the object was reused and not built
    // again from its template.
    EXPECT_EQ(hud->awakes, 1);
    EXPECT_EQ(hud->starts, 1);
    EXPECT_EQ(hud->opens, 2);
    EXPECT_EQ(m_ui->CachedHudCount(), 1u);
}

TEST_F(UIManagerTest, PopupsAnimateInRealTimeWhileTheGameIsPaused) {
    // With game time stopped, any movement seen below must come from unscaled time.
    rt::Time::SetTimeScale(0);
    CountingLayer* popup = OpenCounting("Popup");
    rt::RectTransform& content = Content(popup);
    const float restY = 0;
    EXPECT_FLOAT_EQ(popup->CanvasGroup()->Alpha(), 0);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, restY - UILayer::OPEN_SLIDE);
    m_h->StepSeconds(0.4f);
    // Halfway through 0.8 s of quadratic ease-out: 1 − 0.5² = 0.75 of the way.
    EXPECT_NEAR(popup->CanvasGroup()->Alpha(), 0.75f, 0.03f);
    // A quarter of the way is left, so 7.5 units remaining fits a slide of 30 units in all.
    EXPECT_NEAR(content.AnchoredPosition().y, restY - 7.5f, 1.0f);
    // 0.4 + 0.45 = 0.85 s, just past the 0.8 s animation, so alpha and position must have settled
    // on their end values.
    m_h->StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(popup->CanvasGroup()->Alpha(), 1);
    EXPECT_NEAR(content.AnchoredPosition().y, restY, 1e-3f);

    int callbacks = 0;
    popup->OnClosedCallback = [&] { ++callbacks; };
    // The raw pointer can't be used once the popup is destroyed, so this reference is what reports
    // whether it still exists.
    rt::Ref<CountingLayer> ref(popup);
    popup->Close();
    // The second Close() arrives while the first is fading and must be ignored: the callback count
    // and the closing sound count below both stay at one.
    popup->Close();
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_TRUE(m_ui->IsOpen("Popup")) << "still on the stack while it fades";
    m_h->StepSeconds(0.15f);
    // Quadratic ease-in, half of 0.3 s: a quarter of the way down.
    EXPECT_NEAR(popup->CanvasGroup()->Alpha(), 0.75f, 0.05f);
    // Five units at a quarter of the way fits a closing slide of 20 units, shorter than the
    // opening one.
    EXPECT_NEAR(content.AnchoredPosition().y, restY - 5.0f, 1.0f);
    // 0.15 + 0.2 = 0.35 s exceeds the 0.3 s fade. Destruction, removal from the stack and the
    // callback all belong to the end of the fade.
    m_h->StepSeconds(0.2f);
    EXPECT_FALSE(ref.IsAlive()) << "a closed popup is destroyed";
    EXPECT_FALSE(m_ui->IsOpen("Popup"));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(SoundCount("dialog_close"), 1u);
}

// Nowhere has no template, and Plain has one without a layer component. Both end in the same
// warning and a null result, and neither may leave an entry on the stack.
TEST_F(UIManagerTest, AMissingOrBrokenTemplateOpensNothing) {
    LogCapture log;
    for (const char* name : {"Nowhere", "Plain"}) {
        log.Clear();
        EXPECT_EQ(m_ui->Open(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(std::string("This is not a valid ui asset(") + name + ")")) << name;
    }
    EXPECT_TRUE(m_ui->PopupStack().empty());
    log.Clear();
    m_ui->Open("Nowhere");
    EXPECT_TRUE(log.Contains("UI/Nowhere")) << "the path is named";
    // The typed Open() gives null when the screen's class does not match, but the screen has been
    // created and stacked by then. A null result therefore does not prove that nothing opened; the
    // untyped Find() still returns it.
    EXPECT_EQ(m_ui->Open<CountingLayer>("Quit"), nullptr) << "a layer of another class";
    EXPECT_TRUE(m_ui->IsOpen("Quit")) << "is opened all the same";
    EXPECT_EQ(m_ui->Find<CountingLayer>("Quit"), nullptr);
    EXPECT_NE(m_ui->Find("Quit"), nullptr);
}

TEST_F(UIManagerTest, RegisteringANameTwiceWarnsAndChangesNothing) {
    auto* go = rt::GameObject::Create("Lobby", m_ui->m_hudLayer);
    go->UseTransform<rt::RectTransform>();
    auto* first = go->AddComponent<UILayer>();
    m_ui->Register(first);
    // Register() deactivates the layer it accepts. The rejected one staying active further down
    // shows that it was left untouched.
    EXPECT_FALSE(go->ActiveSelf());
    auto* other = rt::GameObject::Create("Lobby", m_ui->m_hudLayer)->AddComponent<UILayer>();
    LogCapture log;
    m_ui->Register(other);
    // The spelling has to match the logged text letter for letter.
    EXPECT_TRUE(log.Contains("Aready registered UI Layer - Lobby"));
    EXPECT_TRUE(other->gameObject().ActiveSelf());
    EXPECT_EQ(m_ui->Find("Lobby"), first);
}

// Each row sets up a HUD and a popup stack, presses back once and checks who responded. The top
// popup is asked first, then the HUD, and the Quit screen opens when the stack is empty and no HUD
// takes the key.
TEST_F(UIManagerTest, BackKey) {
    struct Case {
        const char* what;
        bool hud, hudHandles;
        // Opened from left to right, so the last name is the top of the stack.
        std::vector<const char*> stack;
        const char* line;     // logged
        bool quitOpens;
        const char* closes;   // the layer that starts closing, if any
    };
    const Case cases[] = {
        {"no HUD, nothing open", false, false, {}, "Input escape: 0", true, nullptr},
        {"HUD declines", true, false, {}, "Backey process - hud: Hud", true, nullptr},
        {"HUD handles it", true, true, {}, "Backey process - hud: Hud", false, nullptr},
        {"closable top over a locked one", true, false, {"Locked", "Popup"}, "Input escape: 2", false, "Popup"},
        {"locked top", true, false, {"Popup", "Locked"}, "lockedlayer - Locked", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already been set up once for the test, so it is torn down first. Each
        // row then starts with an empty stack and no current HUD.
        TearDown();
        SetUp();
        if (c.hud) OpenCounting("Hud")->m_handlesBack = c.hudHandles;
        for (const char* name : c.stack) OpenCounting(name);
        LogCapture log;
        PressBack();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(m_ui->IsOpen("Quit"), c.quitOpens);
        for (UILayer* layer : m_ui->PopupStack())
            EXPECT_EQ(layer->IsClosing(), c.closes && layer->gameObject().Name() == c.closes)
                << layer->gameObject().Name();
    }
}

TEST_F(UIManagerTest, BackKeyClosesOnlyTheTopThenFindsTheLockedOne) {
    OpenCounting("Locked");
    OpenCounting("Popup");
    PressBack();
    // Longer than the 0.3 s closing fade, so Popup has left the stack and the second press meets
    // Locked.
    m_h->StepSeconds(0.4f);
    EXPECT_FALSE(m_ui->IsOpen("Popup"));
    LogCapture log;
    PressBack();
    EXPECT_TRUE(log.Contains("lockedlayer - Locked"));
    EXPECT_TRUE(m_ui->IsOpen("Locked"));
    EXPECT_FALSE(m_ui->PopupStack().back()->IsClosing());
}

TEST(UIManagerRatio, ChoiceWalksFromTheLastEntry) {
    std::vector<UIManager::RatioConfig> configs(3);
    configs[0].m_ratio = 2.0f;
    configs[1].m_ratio = 0.6f;
    configs[2].m_ratio = 0.5f;
    struct Case {
        float aspect;
        std::optional<size_t> chosen;
    };
    for (const Case& c : {Case{0.56f, 1}, Case{2.2f, std::nullopt}, Case{0.5f, 2}, Case{0.3f, 2}, Case{1.0f, 0},
                          Case{2.0f, 0}})
        EXPECT_EQ(UIManager::ChooseRatioConfig(configs, c.aspect), c.chosen) << c.aspect;
    EXPECT_EQ(UIManager::ChooseRatioConfig({}, 0.5f), std::nullopt);
}

// Inherits the base fixture without building, so a test can set the screen up before the manager
// exists.
class UIManagerSetUpTest : public UiTest {};

// The three screens have aspects of 0.5625, 0.45 and 0.75, one for each shipped entry. The chosen
// entry decides how the canvas scaler matches width against height and whether room is kept for a
// top banner.
TEST_F(UIManagerSetUpTest, TheShippedRatioEntriesFitTheCanvasAndSafeArea) {
    struct Case {
        glm::ivec2 screen;
        const char* comment;
        float match;
        bool banner;
    };
    const Case cases[] = {{{1080, 1920}, "Phones around 9:16", 0.5f, false},
                          {{1080, 2400}, "Tall phones", 0.0f, true},
                          {{1536, 2048}, "Wide screens and tablets", 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        TearDown();
        SetUp();
        // Leaves 60 pixels free at the bottom and 100 at the top, as 160 is taken off the height.
        // On a 1920 high screen the root anchors become 60/1920 = 0.03125 and 1820/1920, about
        // 0.948.
        rt::Screen::SetSafeArea(rt::Rect{0, 60, float(c.screen.x), float(c.screen.y - 160)});
        LogCapture log;
        UIManager* ui = Build(c.screen);
        // The safe area is global state, so it is cleared before an assertion can end the test
        // early. The anchors computed during Build() are still there to check.
        rt::Screen::SetSafeArea(std::nullopt);
        EXPECT_TRUE(log.Contains(std::string("Update UI Scaler - ") + c.comment));
        ASSERT_NE(ui->CurrentRatioConfig(), nullptr);
        EXPECT_EQ(ui->IsAvailableTopBanner(), c.banner);
        EXPECT_FLOAT_EQ(ui->gameObject().GetComponent<rt::CanvasScaler>()->MatchWidthOrHeight(), c.match);
        EXPECT_FLOAT_EQ(ui->m_rootLayer->AnchorMin().y, 60.0f / c.screen.y);
        EXPECT_FLOAT_EQ(ui->m_rootLayer->AnchorMax().y, (c.screen.y - 100.0f) / c.screen.y);
        // The banner's height is taken from the top of the HUD layer, which is why the offset is
        // negative.
        EXPECT_FLOAT_EQ(ui->m_hudLayer->OffsetMax().y, c.banner ? -96.0f : 0.0f);
        EXPECT_FALSE(ui->m_popupStorage->gameObject().ActiveSelf());
    }
}

// The board canvas is enabled after the UI canvas, so order of creation would not keep the UI on
// top. Its sorting order has to.
TEST_F(UIManagerSetUpTest, TheUiCanvasDrawsAboveABoardCanvasEnabledLater) {
    Build();
    auto* board = rt::GameObject::Create("Board");
    board->UseTransform<rt::RectTransform>();
    board->AddComponent<rt::Canvas>()->SetRenderMode(rt::RenderMode::WorldSpace);
    const std::vector<rt::Canvas*> order = rt::Canvas::Ordered();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), m_ui->m_canvas.Get());
    EXPECT_GE(m_ui->m_canvas->SortingOrder(), UIManager::CANVAS_SORTING_ORDER);
}

class UIManagerFadeTest : public UIManagerTest {
protected:
    // Usable only while m_fadeController is set; a test that clears it must not call this
    // afterwards.
    Kestu::UI::FadeImage& Cover() { return *m_ui->m_fadeController; }
};

TEST_F(UIManagerFadeTest, FadeCallCoversRunsTheActionOnceAndUncovers) {
    rt::Time::SetTimeScale(0);
    int runs = 0;
    // Starts at a value no alpha can have, so an action that never ran can't pass for one that ran
    // uncovered.
    float alphaAtAction = -1;
    m_ui->FadeCall([&] {
        ++runs;
        alphaAtAction = Cover().Alpha();
    }, 0.3f);
    EXPECT_TRUE(Cover().gameObject().ActiveSelf());
    // 0.36 s is just past the 0.3 s fade to full cover, the point where the action runs. The later
    // wait lets the cover fade away again and shows that the action is not repeated.
    m_h->StepSeconds(0.36f);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(alphaAtAction, 1);
    m_h->StepSeconds(0.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Cover().gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Cover().Alpha(), 0);
    EXPECT_FALSE(m_ui->IsFading());

    m_ui->FadeCall(nullptr, 0.2f);  // still fades out and in again
    m_h->StepSeconds(0.26f);
    EXPECT_FLOAT_EQ(Cover().Alpha(), 1);
    m_h->StepSeconds(0.3f);
    EXPECT_FALSE(Cover().gameObject().ActiveSelf());
}

// The second call comes 0.2 s into a 0.3 s fade, when the screen is partly covered. Running its
// action at once would show the change to the player, so it is queued, and both actions must
// record an alpha of exactly 1 in the order they were asked for.
TEST_F(UIManagerFadeTest, AFadeBegunDuringAnotherWaitsItsTurnAndBothActionsRunCovered) {
    std::vector<std::pair<char, float>> runs;
    m_ui->FadeCall([&] { runs.emplace_back('a', Cover().Alpha()); }, 0.3f);
    m_h->StepSeconds(0.2f);
    // A caller that is gone by the time its fade ends: the manager runs the fade, not the caller.
    auto* caller = rt::GameObject::Create("Caller");
    m_ui->FadeCall([&] { runs.emplace_back('b', Cover().Alpha()); }, 0.3f);
    rt::Object::Destroy(caller);
    m_h->StepSeconds(2.0f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair('a', 1.0f));
    EXPECT_EQ(runs[1], std::make_pair('b', 1.0f));
    EXPECT_FALSE(Cover().gameObject().ActiveSelf());
}

// A fade-out ends covered and a fade-in ends clear. Whether the cover object is active follows
// from that: it stays active at any visible alpha and is switched off at zero.
TEST_F(UIManagerFadeTest, FadeInAndOutAndSet) {
    bool out = false, in = false;
    m_ui->FadeOut(0.2f, [&] { out = true; });
    m_h->StepSeconds(0.26f);
    EXPECT_TRUE(out);
    EXPECT_FLOAT_EQ(Cover().Alpha(), 1);
    EXPECT_TRUE(Cover().gameObject().ActiveSelf()) << "the cover stays after a fade-out";
    m_ui->FadeIn(0.2f, [&] { in = true; });
    m_h->StepSeconds(0.26f);
    EXPECT_TRUE(in);
    EXPECT_FALSE(Cover().gameObject().ActiveSelf());
    m_ui->FadeSet(0.5f);
    EXPECT_TRUE(Cover().gameObject().ActiveSelf());
    m_ui->FadeSet(0);
    EXPECT_FALSE(Cover().gameObject().ActiveSelf());

    m_ui->m_fadeController = nullptr;  // no cover: the actions run at once
    bool now = false;
    // The one second duration is ignored because there is nothing to fade; the action has run when
    // the call returns.
    m_ui->FadeCall([&] { now = true; }, 1);
    EXPECT_TRUE(now);
}

// The popup is given 0.9 s to finish its 0.8 s opening, so that the cover alone can be the reason
// why the back key is ignored. Removing the cover makes the same key press work.
TEST_F(UIManagerFadeTest, TheCoverBlocksTouchesAndTheBackKeyWhileUp) {
    CountingLayer* popup = OpenCounting("Popup");
    m_h->StepSeconds(0.9f);
    m_ui->FadeOut(0.1f);
    m_h->StepSeconds(0.2f);
    std::vector<rt::RaycastResult> hits = m_ui->GetRaycasts({540, 960});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, &Cover().gameObject()) << "the cover is above the popup";
    PressBack();
    EXPECT_FALSE(popup->IsClosing());
    m_ui->FadeSet(0);
    PressBack();
    EXPECT_TRUE(popup->IsClosing());
}

TEST_F(UIManagerTest, PointerOverUi) {
    rt::Input::FeedPointerMove(-1, {540, 960});
    // The pointer position is fed first and a frame is stepped, so that the queries below see it.
    m_h->Step();
    EXPECT_FALSE(m_ui->IsPointerOverUIObject());
    EXPECT_FALSE(m_ui->IsCoveredUI());
    OpenCounting("Popup");
    m_h->Step();
    EXPECT_TRUE(m_ui->IsPointerOverUIObject());
    EXPECT_TRUE(m_ui->IsCoveredUI());
}

// Screen rectangles count y from the bottom and captures from the top, so the first top edge is
// 1920 − 20 − 50 = 1850. Fractions of the size are dropped: 30.9 × 20.7 becomes 30 × 20, and the
// top is 1920 − 1900 − 20 = 0.
TEST(UIManagerCapture, LowerLeftRectanglesBecomeTopLeftCaptureAreas) {
    struct Case {
        rt::Rect lowerLeft;
        int height;
        rt::RectInt capture;
    };
    const Case cases[] = {{{10, 20, 100, 50}, 1920, {10, 1850, 100, 50}},
                          {{0, 0, 1080, 1920}, 1920, {0, 0, 1080, 1920}},
                          {{5, 1900, 30.9f, 20.7f}, 1920, {5, 0, 30, 20}}};
    for (const Case& c : cases) EXPECT_EQ(UIManager::ToCaptureArea(c.lowerLeft, c.height), c.capture);
}

TEST_F(UIManagerTest, ScreenshotIsTheRectangleOfTheDrawnFrame) {
    const fs::path data = m_root / "data";
    rt::Paths::SetPersistentDataFolder(data);
    // A red square, 200 × 100 canvas units, whose pivot is 300 right and 500 up of the centre,
    // on a dark cover over the rest of the screen.
    auto* back = rt::GameObject::Create("Back", m_ui->m_hudLayer);
    back->UseTransform<rt::RectTransform>()->Stretch();
    back->AddComponent<rt::UiImage>()->SetColor(rt::Color::FromHex(0x103020));
    auto* go = rt::GameObject::Create("Target", m_ui->m_hudLayer);
    auto* rect = go->UseTransform<rt::RectTransform>();
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({300, 500});
    go->AddComponent<rt::UiImage>()->SetColor(rt::Color::FromHex(0xE02010));
    m_h->Step();
    std::optional<bool> written;
    m_ui->TakeScreenShot("share.jpg", rect, [&](bool ok) { written = ok; });
    // The picture is not ready when TakeScreenShot() returns; a few frames have to pass before the
    // callback reports.
    m_h->Step(3);
    // Fails for a callback that never came as well as for one that reported an error.
    ASSERT_EQ(written, true);
    std::optional<rt::Image> shot = rt::ImageCodec::Load(data / "share.jpg");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 200);
    EXPECT_EQ(shot->Height(), 100);
    // Every edge of the capture is the red square, not the backdrop around it.
    for (glm::ivec2 p : {glm::ivec2{3, 3}, {196, 3}, {3, 96}, {196, 96}, {100, 50}}) {
        const uint32_t c = shot->At(p.x, p.y);
        // Red is in the lowest byte. The square has 0xE0 = 224 and the backdrop 0x10 = 16, so the
        // limit of 180 tells them apart and leaves room for JPEG loss.
        EXPECT_GT(int(c & 0xFF), 180) << p.x << "," << p.y;
        EXPECT_LT(int((c >> 8) & 0xFF), 80) << p.x << "," << p.y;
    }
    // A name that is a path is refused: the picture stays in the data folder.
    written.reset();
    m_ui->TakeScreenShot("../escape.jpg", rect, [&](bool ok) { written = ok; });
    // A refusal is reported before the call returns, with no frame stepped.
    EXPECT_EQ(written, false);
    EXPECT_FALSE(fs::exists(m_root / "escape.jpg"));
}

}  // namespace
}  // namespace ui_test

#include "framework/ui/widgets/button_open_dialog.h"
#include "runtime/ui/button.h"

namespace ui_test {
namespace {

TEST_F(UIManagerTest, OpenDialogButtonOpensItsScreenOrWarns) {
    // Created inactive, so that the button and its opener are both in place before anything wakes
    // up.
    auto* go = rt::GameObject::Create("Open", m_ui->m_hudLayer, false);
    go->UseTransform<rt::RectTransform>();
    go->AddComponent<rt::UiImage>();
    go->AddComponent<rt::Button>();
    auto* opener = go->AddComponent<Kestu::UI::Helper::ButtonOpenDialog>();
    go->SetActive(true);
    m_h->Step();
    LogCapture log;
    go->GetComponent<rt::Button>()->Press();
    EXPECT_TRUE(log.Contains("Target dialog name not specified."));
    // Set after activation, so the name must be read at the time of the press. A screen opened
    // this way gets no arguments.
    opener->m_dialogName = "Popup";
    go->GetComponent<rt::Button>()->Press();
    EXPECT_TRUE(m_ui->IsOpen("Popup"));
    EXPECT_TRUE(m_ui->Find("Popup")->Arguments().Empty());
}

}  // namespace
}  // namespace ui_test

#include "framework/tween/scale_tweener.h"

namespace ui_test {
namespace {

// Forward play ends on m_to and backward play on m_from. Each wait of 0.3 s outlasts the 0.2 s
// tween.
TEST_F(UIManagerTest, DefaultTweenersRestartForwardOrBackward) {
    CountingLayer* popup = OpenCounting("Popup");
    auto* go = rt::GameObject::Create("Star", &popup->transform(), false);
    auto* tweener = go->AddComponent<Kestu::Tween::ScaleTweener>();
    tweener->m_from = glm::vec3(0.5f);
    tweener->m_to = glm::vec3(1.5f);
    tweener->m_duration = 0.2f;
    go->SetActive(true);
    popup->m_defaultTweeners = {tweener};
    popup->PlayDefaultTweener(true);
    m_h->StepSeconds(0.3f);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 1e-4f);
    popup->PlayDefaultTweener(true);  // from the beginning again
    m_h->Step();
    // The tween had finished on 1.5, so a scale below 0.7 after one frame means it went back to
    // 0.5 and did not carry on from its end.
    EXPECT_LT(go->transform().LocalScale().x, 0.7f);
    popup->PlayDefaultTweener(false);
    m_h->StepSeconds(0.3f);
    EXPECT_NEAR(go->transform().LocalScale().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace ui_test
