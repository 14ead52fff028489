/*
 * Builds object trees from JSON template text and checks the result: field values, references
 * between objects, saved text, copies, cached prefabs and whole scenes. Inline documents go
 * through TemplateBuilder, while file templates go through Templates and the resource root that
 * the fixture sets. The JSON names its types and fields as test_types.cpp registers them, so a
 * rename there has to be repeated here. Mistakes in a template show up as log lines beside a
 * partly built tree, so most checks pair the tree with the captured log. That log grows until a
 * test clears it, and the counts depend on this.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "runtime/core/async_operation.h"
#include "runtime/core/scene.h"
#include "runtime/template/object_copier.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "support/harness.h"
#include "support/log_capture.h"
#include "test_types.h"

using namespace template_test;
using json = nlohmann::json;

namespace {

// Gives each test its own harness and log capture, so objects and messages from one test do not
// reach the counts of the next.
struct TemplateFixture : ::testing::Test {
    testing_support::Harness h;
    testing_support::LogCapture log;

    // Installs the template system on this harness's engine before anything is built. File names
    // such as UI/Widget are then looked up under the data directory of the source tree, not under
    // the working directory.
    void SetUp() override {
        rt::Templates::Install(h.Engine());
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/tests/runtime/template/data");
        // The path is the only input, and its first four characters are the folder: "Art/tile_hex"
        // gives a sprite named "tile_hex". A path outside that folder yields null, which the
        // "Sounds/boom" case needs to get its missing asset error.
        rt::TypeRegistry::SetAssetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
            if (path.rfind("Art/", 0) != 0) return nullptr;
            return std::make_shared<Sprite>(Sprite{path.substr(4)});
        });
    }
    // The loader is set through a static call and is not owned by the harness, so it is cleared
    // here instead of going away with the fixture.
    void TearDown() override { rt::TypeRegistry::SetAssetLoader<Sprite>(nullptr); }

    // The result of Parse is dereferenced unchecked, so the tests with unreadable text rely on it
    // handing back a document even then, one that builds to an empty list. The name "Test/Doc" is
    // what the log messages quote, and the tests match on it.
    std::vector<rt::GameObject*> BuildText(const std::string& text, rt::Transform* parent = nullptr) {
        return rt::TemplateBuilder(*rt::TemplateDocument::Parse(text, "Test/Doc")).Build(parent);
    }
    // Returns the first root, or null when nothing was built. Further roots would still exist but
    // are not handed to the caller, so use BuildText for a document with several.
    rt::GameObject* BuildOne(const std::string& text) {
        auto roots = BuildText(text);
        return roots.empty() ? nullptr : roots[0];
    }
    // Counts error lines since the last Clear by adding each comparison as 0 or 1. Warnings are
    // not included, which is why tests about warnings use log.Count instead.
    size_t Errors() const {
        size_t n = 0;
        for (auto& l : log.Lines()) n += l.channel == rt::LogChannel::Error;
        return n;
    }
};

// Every field kind, written as the writer writes it, so the saved form can be compared as is.
const char* kEveryKind = R"({
  "name": "Root",
  "transform": {"position": [1, 2, 3], "rotation": [0, 0, 1, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Test.Receiver"},
    {"type": "Test.Everything", "enabled": false, "fields": {
      "m_flag": true, "m_count": -42, "m_speed": 2.5, "m_precise": 0.125, "m_label": "héllo",
      "m_mode": "Fast", "m_v2": [1, 2], "m_v3": [1, 2, 3], "m_v4": [1, 2, 3, 4],
      "m_colour": [0.5, 0.25, 1, 0.75], "m_rotation": [0, 1, 0, 0],
      "m_values": [0.5, 1.5], "m_names": ["a", "b"], "m_modes": ["Slow", "Off"],
      "m_target": "Board/Tray", "m_receiver": "", "m_anchor": "Board", "m_targets": ["Board", null, "Board/Tray"],
      "m_sprite": "Art/tile_hex", "m_sprites": ["Art/a", null], "m_item": null,
      "m_limits": {"low": 3, "high": 4.5, "marker": "Board/Tray", "steps": [1, 2]},
      "m_ranges": [{"low": 1, "high": 2, "marker": null, "steps": []}],
      "m_onClick": [
        {"target": "", "operation": "Ping", "component": "Test.Receiver"},
        {"target": "Board/Tray", "operation": "SetCount", "component": "Test.Special", "argument": 5}
      ],
      "m_secret": 9
    }}
  ],
  "children": [
    {"name": "Board", "children": [
      {"name": "Tray", "active": false, "components": [{"type": "Test.Special", "fields": {"m_extra": 1}}]}
    ]}
  ]
})";

}  // namespace

using Templates = TemplateFixture;

// Checks the loaded values first and the saved text last, so a mistake that reading and writing
// share, and that would cancel out in the round trip, still fails on the values.
TEST_F(Templates, EveryFieldKindBuildsAndSavesBack) {
    rt::GameObject* root = BuildOne(kEveryKind);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    // Tray is inactive, yet Find has to reach it. Its address is then the yardstick for the
    // reference fields that name the same path.
    rt::GameObject* tray = &root->transform().Find("Board/Tray")->gameObject();
    EXPECT_TRUE(e->m_flag);
    EXPECT_EQ(e->m_count, -42);
    EXPECT_EQ(e->m_mode, Mode::Fast);
    EXPECT_EQ(e->m_colour.g, 0.25f);
    EXPECT_EQ(e->m_target.Get(), tray);
    // A field that holds a component is authored as the path of an object, and the component is
    // then picked by the field's type. Here it has to end at the Receiver on the same object.
    EXPECT_EQ(e->m_receiver.Get(), root->GetComponent<Receiver>());
    // m_anchor is a plain Transform pointer, not a Ref, and is resolved from a path in the same
    // way. "Board" is the parent of Tray.
    EXPECT_EQ(e->m_anchor, tray->transform().Parent());
    // The authored null keeps its slot, so the list has three entries and the later ones keep
    // their index.
    ASSERT_EQ(e->m_targets.size(), 3u);
    EXPECT_FALSE(e->m_targets[1]);
    EXPECT_EQ(e->m_sprite->name, "tile_hex");
    EXPECT_EQ(e->m_limits.marker.Get(), tray);
    // m_secret is private, so the value is read through its accessor. It shows that a registered
    // field is filled whatever its access.
    EXPECT_EQ(e->Secret(), 9);
    EXPECT_FALSE(e->Enabled());
    EXPECT_FALSE(tray->ActiveSelf());
    EXPECT_EQ(tray->GetComponent<Special>()->m_extra, 1);
    EXPECT_EQ(root->transform().LocalPosition(), glm::vec3(1, 2, 3));

    const json saved = json::parse(rt::Templates::Save(*root));
    // Both sides are parsed before comparing, so key order and spacing do not matter. A key that
    // the writer added or dropped, such as a default transform on Board, would still fail.
    EXPECT_EQ(saved, json::parse(kEveryKind));
}

// Short forms accepted on input: a hex colour, a rotation as three angles in degrees, a whole
// number written with a fraction part and an enum given by its number.
TEST_F(Templates, AuthoringShorthandsReadLikeTheFullForms) {
    rt::GameObject* root = BuildOne(R"({"components": [{"type": "Test.Everything", "fields": {
        "m_colour": "#FF800040", "m_rotation": [0, 90, 0], "m_count": 3.0, "m_mode": 1}}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), 0u);
    auto* e = root->GetComponent<Everything>();
    EXPECT_FLOAT_EQ(e->m_colour.r, 1.0f);
    // The hex pairs are read in the order r, g, b, a and divided by 255: 80 is 128, giving about
    // 0.502, and 40 is 64, giving about 0.251. The tolerance absorbs float rounding.
    EXPECT_NEAR(e->m_colour.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(e->m_colour.a, 64 / 255.0f, 1e-6);
    // glm::angle gives the total turn of the quaternion, so this line proves the 90 degrees and
    // the unit but not the axis.
    EXPECT_NEAR(glm::angle(e->m_rotation), glm::radians(90.0f), 1e-5);
    // 3.0 is taken because it has no fractional part. The 1.5 in the bad value table is refused
    // for the same field.
    EXPECT_EQ(e->m_count, 3);
    // The number is matched against the enumerator's value, and Slow is 1.
    EXPECT_EQ(e->m_mode, Mode::Slow);
}

// Each bad value gives one Error naming the file, the JSON path and what was expected, and the
// object is still built with its other values.
TEST_F(Templates, BadValuesAreReportedAndLeftOut) {
    // The fields text is spliced into a larger document, so it has to be one or more complete JSON
    // members without a trailing comma. The expected text is a substring of the error, and some
    // rows leave out the path.
    struct Case {
        const char* fields;
        const char* expected;
    };
    // The rows sit close to a limit where there is one. 3000000000 is a whole number but lies
    // above 2147483647, the largest 32-bit int, and "#12345" is one digit short of six. List
    // elements are numbered from zero, so the "x" in [1, "x"] is reported at m_values/1.
    const Case cases[] = {
        {R"("m_nope": 1)", "/components/0/fields/m_nope: unknown field 'm_nope' of Test.Everything"},
        {R"("m_count": "abc")", "/components/0/fields/m_count: expected a whole number, got string"},
        {R"("m_count": 1.5)", "expected a whole number"},
        {R"("m_count": 3000000000)", "expected a whole number"},
        {R"("m_flag": 1)", "/components/0/fields/m_flag: expected true or false"},
        {R"("m_mode": "Warp")", "expected one of Test.Mode (Off, Slow, Fast)"},
        {R"("m_v3": [1, 2])", "expected an array of 3 numbers"},
        {R"("m_colour": "#12345")", "expected a colour"},
        {R"("m_values": [1, "x"])", "/components/0/fields/m_values/1: expected a number"},
        {R"("m_target": "Missing/Child")", "/components/0/fields/m_target: no object at path 'Missing/Child'"},
        {R"("m_receiver": "Child")", "the object at 'Child' has no Test.Receiver"},
        {R"("m_sprite": "Sounds/boom")", "/components/0/fields/m_sprite: no template_test::Sprite asset at 'Sounds/boom'"},
        {R"("m_limits": {"low": "x"})", "/components/0/fields/m_limits/low: expected a whole number"},
        {R"("m_onClick": [{"target": "", "operation": "Fly"}])", "no component on 'Root' has an operation 'Fly'"},
        {R"("m_onClick": [{"target": "Nowhere", "operation": "Ping"}])", "m_onClick/0/target: no object at path"},
        {R"("m_onClick": [{"target": "", "operation": "SetCount", "argument": "five"}])",
         "m_onClick/0/argument: SetCount takes a whole number"},
    };
    for (const Case& c : cases) {
        // Without this the errors of earlier rows would add up and the check for exactly one would
        // fail from the second row on.
        log.Clear();
        // Everything comes first among the components, which fixes the "/components/0" in the
        // expected paths. Child has no components, as the m_receiver row needs, and the Receiver
        // on Root lacks an operation "Fly" but has the others. Reordering this text breaks the
        // table.
        const std::string text = std::string(R"({"name": "Root", "children": [{"name": "Child"}], "components": [
            {"type": "Test.Everything", "fields": {"m_label": "kept", )") + c.fields + R"(}},
            {"type": "Test.Receiver"}]})";
        rt::GameObject* root = BuildOne(text);
        ASSERT_NE(root, nullptr) << c.fields;
        // Exactly one error matters as much as its wording: a bad value must not set off further
        // messages about the same field.
        ASSERT_EQ(Errors(), 1u) << c.fields;
        EXPECT_TRUE(log.Contains("Template Test/Doc: ")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.expected)) << log.Lines()[0].text;
        auto* e = root->GetComponent<Everything>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_label, "kept") << c.fields;
        // For the m_onClick rows this shows that a faulty binding is dropped whole instead of
        // being kept without its target or argument. The other rows author no binding, so the list
        // is empty there anyway.
        EXPECT_EQ(e->m_onClick.Items().size(), 0u);
        rt::Object::DestroyImmediate(root);
    }
}

// Covers mistakes in the document's shape, where the bad part is a component, a key, a transform
// or a child. Each row also holds a valid Receiver on the root, which has to survive.
TEST_F(Templates, BadStructureIsReportedAndTheRestBuilt) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Test.Limits is a registered name, but for a plain struct and not a component, so it gets the
    // same message as a name that was never registered. The Receiver stands after the bad entry in
    // those two rows, which shows that reading goes on past it.
    const Case cases[] = {
        {R"({"components": [{"type": "Kestu.Nothing"}, {"type": "Test.Receiver"}]})",
         "/components/0/type: unknown component type 'Kestu.Nothing'"},
        {R"({"components": [{"type": "Test.Limits"}, {"type": "Test.Receiver"}]})", "unknown component type 'Test.Limits'"},
        {R"({"colour": 1, "components": [{"type": "Test.Receiver"}]})", "/colour: unknown key 'colour'"},
        {R"({"transform": {"position": [1]}, "components": [{"type": "Test.Receiver"}]})",
         "/transform/position: expected an array of 3 numbers"},
        {R"({"components": [{"type": "Test.Receiver"}], "children": [3]})", "/children/0: expected an object, got number"},
        {R"({"components": [{"type": "Test.Receiver"}], "children": [{"template": "UI/Missing"}]})",
         "/children/0/template: no template 'UI/Missing'"},
    };
    for (const Case& c : cases) {
        log.Clear();
        rt::GameObject* root = BuildOne(c.text);
        ASSERT_NE(root, nullptr) << c.text;
        // Looks for the message without counting errors, so a row may log more than one line and
        // still pass.
        EXPECT_TRUE(log.Contains(c.expected)) << c.text << "\n" << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_NE(root->GetComponent<Receiver>(), nullptr) << c.text;
        rt::Object::DestroyImmediate(root);
    }
}

// outside.json lies beside the test root: a climbing path would reach it.
TEST_F(Templates, PathsThatClimbOutOfTheRootAreRefused) {
    // Three ways out of the root: straight up, down one folder and then up two, and an absolute
    // path. The second would slip past a check that looks just at the start of the path.
    for (const char* path : {"../outside", "UI/../../outside", "/etc/passwd"}) {
        log.Clear();
        EXPECT_EQ(rt::Templates::Load(path), nullptr) << path;
        EXPECT_TRUE(log.Contains("refused")) << path;
    }
    log.Clear();
    // A nested template name takes a different route into loading than a direct Load, so the
    // refusal is checked again from inside a document.
    rt::GameObject* root = BuildOne(R"({"components": [{"type": "Test.Receiver"}], "children": [{"template": "../outside"}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains("refused"));
    for (rt::Transform* child : root->transform().Children()) {  // at most a placeholder, never the file
        EXPECT_NE(child->gameObject().Name(), "Outside");
        EXPECT_EQ(child->gameObject().GetComponent<Receiver>(), nullptr);
    }
    rt::Object::DestroyImmediate(root);
    EXPECT_NE(rt::Templates::Load("UI/Widget"), nullptr);  // an ordinary path still loads
}

TEST_F(Templates, DeepNestingIsRefusedBeforeParsing) {
    // The outer object is one level and the arrays add 60,000, hence the 60001 in the message. The
    // brackets are balanced, so depth is what makes this text fail, not a missing end.
    const std::string deep = "{\"name\": " + std::string(60'000, '[') + std::string(60'000, ']') + "}";
    EXPECT_TRUE(BuildText(deep).empty());
    EXPECT_TRUE(log.Contains("nested 60001 deep"));
    // Deep but within the limit is fine.
    std::string ok = R"({"components": [{"type": "Test.Receiver"}], "children": [)";
    // Each pass opens an object and an array. With the root object and its children list that
    // makes 2 + 20 * 2 = 42 levels, closed again in reverse order by the next two lines.
    for (int i = 0; i < 20; ++i) ok += R"({"children": [)";
    for (int i = 0; i < 20; ++i) ok += "]}";
    ok += "]}";
    log.Clear();
    rt::GameObject* root = BuildOne(ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), 0u) << (log.Lines().empty() ? "" : log.Lines().back().text);
    rt::Object::DestroyImmediate(root);
}

// The texts are a cut-off object, markup, an array and nothing at all. The array is valid JSON, so
// a refusal also has to cover a document whose top level is not an object.
TEST_F(Templates, TextThatIsNotJsonIsRefusedWithItsParseError) {
    for (const char* text : {"{\"name\": ", "<xml/>", "[1, 2]", ""}) {
        log.Clear();
        EXPECT_TRUE(BuildText(text).empty()) << text;
        ASSERT_EQ(Errors(), 1u) << text;
        EXPECT_TRUE(log.Contains("Template Test/Doc refused: ")) << log.Lines()[0].text;
    }
    log.Clear();
    BuildText("{\"a\": tru}");
    // The bracketed prefix is how nlohmann's json starts its parse error text. The match stops
    // before the numeric id, so the test does not depend on which parse error is raised.
    EXPECT_TRUE(log.Contains("not JSON: [json.exception.parse_error")) << log.Lines()[0].text;
    log.Clear();
    EXPECT_EQ(rt::Templates::Load("UI/DoesNotExist"), nullptr);
    EXPECT_TRUE(log.Contains("Template UI/DoesNotExist not loaded: no template at "));
}

// Copying has to tell two kinds of reference apart: one to an object inside the copied tree moves
// to the matching object in the copy, while one that leaves the tree keeps its target.
TEST_F(Templates, CopiesPointIntoTheCopyAndKeepOutsideReferences) {
    rt::GameObject* outside = rt::GameObject::Create("Outside");
    rt::GameObject* prefab = BuildOne(kEveryKind);
    ASSERT_NE(prefab, nullptr);
    auto* pe = prefab->GetComponent<Everything>();
    // The document fills three entries, so this one gets index 3. It is added in code because a
    // path in the document cannot name an object outside its tree.
    pe->m_targets.push_back(outside);

    rt::GameObject* copy = rt::GameObject::Instantiate(*prefab);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, prefab);
    auto* ce = copy->GetComponent<Everything>();
    rt::GameObject* copyTray = &copy->transform().Find("Board/Tray")->gameObject();
    EXPECT_EQ(ce->m_target.Get(), copyTray);
    EXPECT_EQ(ce->m_receiver.Get(), copy->GetComponent<Receiver>());
    EXPECT_EQ(ce->m_anchor, copy->transform().Find("Board"));
    EXPECT_EQ(ce->m_limits.marker.Get(), copyTray);
    ASSERT_EQ(ce->m_targets.size(), 4u);
    EXPECT_EQ(ce->m_targets[3].Get(), outside);
    // Compares pointers: the two objects share one loaded sprite, and the copy also keeps the
    // path, which saving needs.
    EXPECT_EQ(ce->m_sprite.Get(), pe->m_sprite.Get());
    EXPECT_EQ(ce->m_sprite.Path(), "Art/tile_hex");
    EXPECT_EQ(ce->Secret(), 9);
    EXPECT_EQ(ce->m_limits.notRegistered, 0);  // not registered, so not authored: copies get the default
    EXPECT_FALSE(ce->Enabled());
    EXPECT_FALSE(copyTray->ActiveSelf());
    EXPECT_EQ(copy->transform().LocalScale(), glm::vec3(2));

    ASSERT_EQ(ce->m_onClick.Items().size(), 2u);
    // Binding targets are components, so the copy has to find the matching component on the
    // matching object, not just the object.
    EXPECT_EQ(ce->m_onClick.Items()[0].target.Get(), copy->GetComponent<Receiver>());
    EXPECT_EQ(ce->m_onClick.Items()[1].target.Get(), copyTray->GetComponent<Special>());
    ce->m_onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<Receiver>()->calls, (std::vector<std::string>{"Ping"}));
    // The call arrives although the copied Tray is inactive and the component that owns the
    // bindings is disabled. Neither state holds back a binding.
    EXPECT_EQ(copyTray->GetComponent<Special>()->calls, (std::vector<std::string>{"SetCount 5"}));
    // The original's Receiver stays silent, which would not be so if a copied binding still
    // pointed into the prefab.
    EXPECT_TRUE(prefab->GetComponent<Receiver>()->calls.empty());
    EXPECT_EQ(json::parse(rt::Templates::Save(*copy)), json::parse(rt::Templates::Save(*prefab)));
}

TEST_F(Templates, CopiesAreCompleteBeforeAwakeAndTakeTheOriginalsActiveFlag) {
    // The last argument makes the holder inactive. The prefab built under it keeps its own active
    // flag on but is inactive in the hierarchy, so Awake does not run on it.
    rt::GameObject* holder = rt::GameObject::Create("Holder", nullptr, false);
    auto roots = BuildText(R"({"name": "P", "components": [{"type": "Test.Everything", "fields": {"m_receiver": ""}},
                                                          {"type": "Test.Receiver"}]})",
                           &holder->transform());
    ASSERT_EQ(roots.size(), 1u);
    rt::GameObject* prefab = roots[0];
    EXPECT_FALSE(prefab->GetComponent<Everything>()->HasAwoken());  // a template never wakes

    rt::GameObject* live = rt::GameObject::Instantiate(*prefab);
    ASSERT_TRUE(live->ActiveInHierarchy());
    // The flag is set in Awake when the reference is filled and a Receiver is present. Receiver is
    // listed after Everything, so waking each component as it is added would leave the flag false.
    EXPECT_TRUE(live->GetComponent<Everything>()->sawReceiverAtAwake);
    EXPECT_TRUE(live->GetComponent<Everything>()->IsActiveAndEnabled());

    // Now the prefab's own flag is off, not just its parent's. The copy takes this flag, so it
    // stays asleep until SetActive wakes it, and it must be complete at that later point too.
    prefab->SetActive(false);
    rt::GameObject* asleep = rt::GameObject::Instantiate(*prefab);
    EXPECT_FALSE(asleep->ActiveSelf());
    EXPECT_FALSE(asleep->GetComponent<Everything>()->HasAwoken());
    asleep->SetActive(true);
    EXPECT_TRUE(asleep->GetComponent<Everything>()->sawReceiverAtAwake);
}

// Cloneable is copied by its own Clone and Opaque has no means of being copied. Receiver is added
// last to show that a component left out does not stop those after it.
TEST_F(Templates, UnregisteredComponentsAreClonedOrLeftOutWithOneWarning) {
    rt::GameObject* original = rt::GameObject::Create("O");
    original->AddComponent<Cloneable>()->value = 7;
    original->AddComponent<Opaque>();
    original->AddComponent<Receiver>();
    rt::GameObject* a = rt::GameObject::Instantiate(*original);
    rt::GameObject* b = rt::GameObject::Instantiate(*original);
    EXPECT_EQ(a->GetComponent<Cloneable>()->value, 7);
    EXPECT_EQ(b->GetComponent<Opaque>(), nullptr);
    EXPECT_NE(b->GetComponent<Receiver>(), nullptr);
    // Two copies were made and Opaque was dropped from both, yet one warning is expected, so
    // spawning the same object repeatedly does not flood the log.
    EXPECT_EQ(log.Count("cannot be copied; left out"), 1u);
}

TEST_F(Templates, BindingsCallTheirOperationWithTheirArgument) {
    rt::GameObject* root = BuildOne(R"({"components": [
        {"type": "Test.Receiver"},
        {"type": "Test.Everything", "fields": {"m_onClick": [
            {"operation": "Ping"},
            {"operation": "SetOn", "argument": true},
            {"operation": "SetCount", "argument": -3},
            {"operation": "SetRatio", "argument": 0.5},
            {"operation": "SetLabel", "argument": "OnRetry"},
            {"operation": "SetRatio"},
            {"operation": "SetOn"}
        ]}}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), 0u);
    auto* r = root->GetComponent<Receiver>();
    // Operations authored without an argument take the event's value (a toggle's state here).
    root->GetComponent<Everything>()->m_onClick.Invoke(rt::Argument{true});
    // Six of the seven bindings run. The SetRatio without an argument wants a number and is
    // skipped for a bool, while the last SetOn takes the event's true, which to_string writes as
    // 1.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Ping", "SetOn 1", "SetCount -3", "SetRatio 0.500000",
                                                  "SetLabel OnRetry", "SetOn 1"}));
    EXPECT_EQ(log.Count("Test.Receiver.SetRatio not called: the event's value does not fit"), 1u);
    r->calls.clear();
    root->GetComponent<Everything>()->m_onClick.Invoke(rt::Argument{0.25f});  // a slider's value
    // The float now suits the open SetRatio, and the open SetOn after it is skipped, so SetRatio
    // is the last call recorded.
    EXPECT_EQ(r->calls.back(), "SetRatio 0.250000");
    // A click has no value: the operations that need one are skipped with a warning.
    r->calls.clear();
    root->GetComponent<Everything>()->m_onClick.Invoke();
    // Ping and the four bindings with an authored argument run; the two open ones do not.
    EXPECT_EQ(r->calls.size(), 5u);
    // The log was not cleared between the three events, so the skips add up: one for the bool, one
    // for the float and two for the click.
    EXPECT_EQ(log.Count("does not fit its argument"), 4u);
    // A binding whose target died calls nothing.
    rt::Object::DestroyImmediate(r);
    // No expectation follows, since getting through the call without touching the destroyed
    // Receiver is the check. The pointer r is dead from here on.
    root->GetComponent<Everything>()->m_onClick.Invoke();
}

TEST_F(Templates, DerivedTypesInheritFieldsAndOperations) {
    const rt::TypeInfo* special = rt::TypeRegistry::Find("Test.Special");
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->Is("Test.Receiver"));
    // SetLabel is registered on Receiver alone, so finding it here means that the lookup goes on
    // to the base type.
    EXPECT_NE(special->FindOperation("SetLabel"), nullptr);
    EXPECT_EQ(special->category, rt::TypeCategory::Component);
    rt::GameObject* go = rt::GameObject::Create("S");
    EXPECT_EQ(go->AddComponent<Special>()->TypeName(), "Test.Special");
}

// Load hands out the one shared prefab, which is inactive and lives in the persistent scene.
// Instantiate makes an active copy of it in the current scene.
TEST_F(Templates, FileTemplatesAreCachedPrefabsAndNestInOthers) {
    rt::GameObject* widget = rt::Templates::Load("UI/Widget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(rt::Templates::Load("UI/Widget"), widget);
    EXPECT_FALSE(widget->ActiveInHierarchy());
    EXPECT_EQ(widget->GetScene(), &h.Engine().PersistentScene());

    rt::GameObject* panel = rt::Templates::Instantiate("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Errors(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(panel->GetScene(), &h.Engine().ActiveScene());
    // The nested widget is renamed, its field overridden, and the outer template points into it.
    rt::Transform* ok = panel->transform().Find("Ok");
    ASSERT_NE(ok, nullptr);
    auto* e = ok->gameObject().GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_label, "OK");
    EXPECT_EQ(e->m_count, 2);  // from the widget template
    // The target lies inside the nested widget, so its path was resolved against the widget's own
    // root and still holds after nesting and copying.
    EXPECT_EQ(e->m_target.Get(), &ok->Find("Label")->gameObject());
    auto* p = panel->GetComponent<Everything>();
    EXPECT_EQ(p->m_receiver.Get(), ok->gameObject().GetComponent<Receiver>());
    ASSERT_EQ(p->m_onClick.Items().size(), 1u);
    p->m_onClick.Invoke();
    EXPECT_EQ(ok->gameObject().GetComponent<Receiver>()->calls, (std::vector<std::string>{"SetLabel Retry"}));
    // An asset field naming a template holds its prefab.
    EXPECT_EQ(p->m_item.Get(), widget);

    h.Engine().RegisterScene("Empty", rt::SceneSource{});
    h.Engine().LoadScene("Empty");
    // Gives the requested load a frame to take effect. The panel belonged to the scene being
    // replaced, so its pointers are not used after this.
    h.Step();
    EXPECT_EQ(rt::Templates::Load("UI/Widget"), widget);  // prefabs survive scene changes
}

TEST_F(Templates, ASelfContainingTemplateIsRefused) {
    rt::GameObject* loop = rt::Templates::Load("UI/Loop");
    // The template is still returned: the inner mention of itself is refused, not the whole
    // document.
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(log.Contains("Template UI/Loop contains itself"));
}

TEST_F(Templates, SceneTemplatesLoadInTheBackground) {
    rt::Templates::RegisterScene(h.Engine(), "Sample", "Scenes/Sample");
    auto op = h.Engine().LoadSceneAsync("Sample");
    ASSERT_NE(op, nullptr);
    // The preparation runs on a worker: give it real time.
    for (int i = 0; i < 5000 && !op->IsDone(); ++i) {
        // The engine has to be stepped for the load to move on, and the short sleep leaves time
        // for the worker. The loop ends after 5000 rounds, so a load that hangs fails the next
        // assertion instead of blocking the run.
        h.Step();
        if (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(Errors(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    rt::Scene& scene = h.Engine().ActiveScene();
    EXPECT_EQ(scene.Name(), "Sample");
    auto roots = scene.RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    EXPECT_EQ(roots[1]->Name(), "Board");
    EXPECT_FALSE(roots[1]->ActiveSelf());
    auto* e = roots[0]->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    // The reference crosses from one root to another, so it can be resolved once both roots exist,
    // and before Awake runs on Canvas.
    EXPECT_EQ(e->m_target.Get(), &roots[1]->transform().Find("Tray")->gameObject());
    EXPECT_TRUE(e->sawReceiverAtAwake);
    EXPECT_TRUE(e->HasAwoken());

    rt::Templates::RegisterScene(h.Engine(), "Broken", "Scenes/Broken");
    // The plain LoadScene is used here, so the failure message is checked on that path as well as
    // the success of the background one.
    h.Engine().LoadScene("Broken");
    h.Step();
    EXPECT_TRUE(log.Contains("Scene template Scenes/Broken not loaded: not JSON"));
}
