/*
 * Checks that a SystemBehaviour manager survives a scene change only when its object has no
 * parent. The root one is moved to the engine's persistent scene, while the child stays in its own
 * scene and goes with it. A second copy of the surviving type is then added and destroyed to show
 * that the first keeps its registration.
 */
#include "framework/generic/system_behaviour.h"

#include <gtest/gtest.h>

#include <string_view>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/scene.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Generic::SystemBehaviour;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
class SysA : public SystemBehaviour<SysA> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.SysA"; }
    // Answers before returning, so a caller can read the result on the next line. An empty
    // callback would throw std::bad_function_call.
    void Initialize(std::function<void(bool)> callback) override { callback(true); }
};
class SysB : public SystemBehaviour<SysB> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.SysB"; }
    void Initialize(std::function<void(bool)> callback) override { callback(true); }
};
}  // namespace

TEST(SystemBehaviour, OnlyARootManagerOutlivesItsScene) {
    Harness h;
    h.Engine().RegisterScene("Next", {});
    auto* a = rt::GameObject::Create("A")->AddComponent<SysA>();
    auto* holder = rt::GameObject::Create("holder");
    // B has a parent, so neither it nor the holder is moved to the persistent scene.
    rt::GameObject::Create("B", &holder->transform())->AddComponent<SysB>();
    EXPECT_EQ(a->gameObject().GetScene(), &h.Engine().PersistentScene());
    EXPECT_NE(holder->GetScene(), &h.Engine().PersistentScene());
    ASSERT_TRUE(h.Engine().LoadScene("Next"));
    h.Step();
    EXPECT_EQ(h.Engine().ActiveScene().Name(), "Next");
    EXPECT_EQ(SysA::Instance(), a);
    EXPECT_FALSE(SysB::IsValidInstance());

    // The next scene brings its own copy: reported and not registered.
    LogCapture cap;
    auto* dup = rt::GameObject::Create("A2")->AddComponent<SysA>();
    EXPECT_TRUE(cap.Contains("Already allocated instance. Instance type: Kestu.Test.SysA"));
    rt::Object::DestroyImmediate(&dup->gameObject());
    EXPECT_EQ(SysA::Instance(), a);

    bool ready = false;
    SysA::Instance()->Initialize([&](bool ok) { ready = ok; });
    EXPECT_TRUE(ready);
}
