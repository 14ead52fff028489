/*
 * Checks how ObjectPoolManager hands out copies of a template, takes them back and cleans up after
 * itself. The fixture keeps templates under an inactive holder, and its Piece component writes
 * each hook call into a shared event list, so tests can check the order of pool hooks and
 * enabling. Weak references and a stepped frame show whether an object was really destroyed, since
 * Destroy is deferred. The last two tests set up their own scene to cover a manager made on demand
 * and one that fills its caches in advance.
 */
#include "framework/fx/object_pool_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/ireusable_object.h"
#include "framework/fx/object_cache_helper.h"
#include "runtime/core/behaviour.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::ObjectPoolManager;
using Kestu::Scene;
using Kestu::Internal::IReusableObject;
using Kestu::Internal::ObjectCache;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
// Borrowed from the running fixture and null otherwise. Tests that use Piece without the fixture
// record nothing.
std::vector<std::string>* g_events = nullptr;

// A pooled part that records how the pool drives it.
class Piece : public rt::Behaviour, public IReusableObject {
public:
    int colour = 0;
    // Copies of a template are filled from here, so a field left out would have its default value
    // in every copy. The colour is what the tests compare.
    std::unique_ptr<rt::Component> Clone() const override {
        auto c = std::make_unique<Piece>();
        c->colour = colour;
        return c;
    }
    // The pool's hooks and the engine's enable and disable calls go into one list, so their order
    // relative to each other can be checked.
    void OnActiveReusable() override { Record("active"); }
    void OnInactiveResuable() override { Record("inactive"); }
    void OnEnable() override { Record("enable"); }
    void OnDisable() override { Record("disable"); }

private:
    void Record(const char* what) {
        if (g_events) g_events->push_back(gameObject().Name() + "." + what);
    }
};

struct PoolFixture : ::testing::Test {
    Harness h;
    std::vector<std::string> events;
    rt::GameObject* holder = nullptr;
    rt::GameObject* tile = nullptr;
    ObjectPoolManager* pool = nullptr;

    PoolFixture() {
        // Templates sit inactive under a hidden holder, as the template loader keeps them.
        holder = rt::GameObject::Create("[templates]", nullptr, false);
        tile = MakeTemplate("Tile", 3);
        auto* go = rt::GameObject::Create("Pool");
        pool = go->AddComponent<ObjectPoolManager>();
        Scene::InitializeSingleton();
        // Set last, so the list starts empty of anything that happened while the templates and the
        // manager were made.
        g_events = &events;
    }
    // The event list is destroyed before the harness, which is declared first. Clearing the
    // pointer here keeps pieces that are switched off during that teardown from writing into a
    // dead vector.
    ~PoolFixture() override { g_events = nullptr; }

    rt::GameObject* MakeTemplate(const std::string& name, int colour) {
        auto* t = rt::GameObject::Create(name, &holder->transform());
        t->AddComponent<Piece>()->colour = colour;
        return t;
    }
};
}  // namespace

TEST_F(PoolFixture, CopiesAreNamedInOrderAndTheLastIdleComesFirst) {
    rt::GameObject* a = ObjectPoolManager::InstantiateWithPool(tile, glm::vec3(1, 2, 0));
    rt::GameObject* b = ObjectPoolManager::InstantiateWithPool(tile);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Tile_0");
    EXPECT_EQ(b->Name(), "Tile_1");
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->transform().Position(), glm::vec3(1, 2, 0));
    // The colour came from the template through Clone; a newly made Piece would have 0.
    EXPECT_EQ(a->GetComponent<Piece>()->colour, 3);
    // Copies live under a group named like the template, under the manager.
    ObjectCache* cache = pool->FindCache(tile);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Group()->Name(), "Tile");
    EXPECT_EQ(cache->Group()->transform().Parent(), &pool->transform());
    EXPECT_EQ(pool->ActivatedCount(), 2u);

    ObjectPoolManager::DestroyWithPool(a);
    // A copy can be given back through one of its components as well as through its object.
    ObjectPoolManager::DestroyWithPool(b->GetComponent<Piece>());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform().LocalPosition(), glm::vec3(0.0f));
    // True here although the cache holds two copies: both are idle and none is out.
    EXPECT_TRUE(cache->IsInvalid());
    // The idle copies work as a stack. a went back first and b second, so b comes out first, then
    // a, and with none left a third copy is made with the next number.
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(tile), b);
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(tile), a);
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(tile)->Name(), "Tile_2");
}

TEST_F(PoolFixture, ReusableHooksFramePlacementAndSwitching) {
    rt::GameObject* a = ObjectPoolManager::InstantiateWithPool(tile);
    events.clear();
    ObjectPoolManager::DestroyWithPool(a);
    // The pool's hook runs while the copy is still enabled, and the switching off follows.
    EXPECT_EQ(events, (std::vector<std::string>{"Tile_0.inactive", "Tile_0.disable"}));
    events.clear();
    ObjectPoolManager::InstantiateWithPool(tile, glm::vec3(0), glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    // On the way out the hook comes first again, so a part can prepare itself before OnEnable sees
    // it. The position and rotation apply to the same copy, the only idle one.
    EXPECT_EQ(events, (std::vector<std::string>{"Tile_0.active", "Tile_0.enable"}));
    EXPECT_NEAR(glm::angle(a->transform().Rotation()), 1.0f, 1e-5f);
    // A returned copy loses what its user did to its pose.
    a->transform().SetLocalScale(glm::vec3(2.0f));
    ObjectPoolManager::DestroyWithPool(a);
    EXPECT_EQ(a->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_NEAR(glm::angle(a->transform().LocalRotation()), 0.0f, 1e-5f);
}

TEST_F(PoolFixture, ReturningTwiceIsReportedAndIgnored) {
    rt::GameObject* a = ObjectPoolManager::InstantiateWithPool(tile);
    // The reference turns false once its object is destroyed, so it can be tested without touching
    // freed memory.
    rt::Ref<rt::GameObject> ref(a);
    ObjectPoolManager::DestroyWithPool(a);
    LogCapture cap;
    ObjectPoolManager::DestroyWithPool(a);
    EXPECT_EQ(cap.Count("Already returned to the pool - Tile_0"), 1u);
    EXPECT_FALSE(cap.Contains("Not managed object"));
    // A destruction queued by the second return would happen in this frame, so the copy is only
    // known to have survived after it.
    h.Step();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(tile), a);
    EXPECT_TRUE(a->ActiveInHierarchy());
}

TEST_F(PoolFixture, ForeignObjectIsReportedAndDestroyed) {
    auto* stray = rt::GameObject::Create("Stray");
    rt::Ref<rt::GameObject> ref(stray);
    LogCapture cap;
    ObjectPoolManager::DestroyWithPool(stray);
    // The cast gives the null a type, which selects the overload for objects. A null return adds
    // no report of its own.
    ObjectPoolManager::DestroyWithPool(static_cast<rt::GameObject*>(nullptr));
    EXPECT_EQ(cap.Count("Not managed object - Stray"), 1u);
    EXPECT_NE(cap.Lines()[0].text.find(" - ERROR] "), std::string::npos);
    h.Step();
    // An object the pool did not make is still disposed of, so the caller loses it just as with a
    // pooled one.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(static_cast<rt::GameObject*>(nullptr)), nullptr);
}

TEST_F(PoolFixture, IdleCopyDestroyedFromOutsideIsNotHandedOut) {
    rt::GameObject* a = ObjectPoolManager::InstantiateWithPool(tile);
    ObjectPoolManager::DestroyWithPool(a);
    // The pool is not told about this, and its idle list has to cope with an entry that is gone.
    rt::Object::DestroyImmediate(a);
    rt::GameObject* b = ObjectPoolManager::InstantiateWithPool(tile);
    ASSERT_NE(b, nullptr);
    // The dead entry is passed over and its number is not used again.
    EXPECT_EQ(b->Name(), "Tile_1");
}

TEST_F(PoolFixture, TypedHandOutByTemplateComponent) {
    Piece* t = tile->GetComponent<Piece>();
    // Passing a component returns the matching component on the copy, not the template's own.
    Piece* copy = ObjectPoolManager::InstantiateWithPool(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, t);
    EXPECT_EQ(copy->gameObject().Name(), "Tile_0");
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool<Piece>(tile)->gameObject().Name(), "Tile_1");
    // The fixture gave the template only a Piece. Finding the helper on the copy shows that the
    // pool attached it.
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool<Kestu::Internal::ObjectCacheHelper>(tile)->gameObject().Name(),
              "Tile_2");
}

TEST_F(PoolFixture, DestroyingTheManagerDestroysEveryCopy) {
    rt::GameObject* other = MakeTemplate("Guide", 1);
    rt::Ref<rt::GameObject> out(ObjectPoolManager::InstantiateWithPool(tile));
    rt::Ref<rt::GameObject> idle(ObjectPoolManager::InstantiateWithPool(other));
    // One copy is now idle and one is out, so the manager's end has to reach both kinds.
    ObjectPoolManager::DestroyWithPool(idle.Get());
    // A user may move a handed-out copy elsewhere; it still belongs to the pool.
    out->transform().SetParent(nullptr);
    rt::Object::Destroy(&pool->gameObject());
    h.Step();
    EXPECT_FALSE(ObjectPoolManager::IsValidInstance());
    EXPECT_FALSE(out);
    EXPECT_FALSE(idle);
    // Without a manager, a return does nothing at all.
    auto* stray = rt::GameObject::Create("Stray");
    LogCapture cap;
    // With a manager alive, this object would be reported and destroyed. Without one it stays
    // active, and no line is logged.
    ObjectPoolManager::DestroyWithPool(stray);
    h.Step();
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_TRUE(stray->ActiveSelf());
}

TEST(ObjectPool, MadeOnFirstUseWithItsRoot) {
    Harness h;
    auto* t = rt::GameObject::Create("Hint", nullptr, false);
    t->AddComponent<Piece>();
    ASSERT_FALSE(ObjectPoolManager::IsValidInstance());
    LogCapture cap;
    // Nothing has made a manager yet, so this call has to create it along with the copy.
    rt::GameObject* copy = ObjectPoolManager::InstantiateWithPool(t);
    EXPECT_FALSE(cap.Contains("Invalid instance"));
    ASSERT_NE(copy, nullptr);
    ObjectPoolManager* pool = ObjectPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject().Name(), ObjectPoolManager::OBJECT_NAME);
    EXPECT_EQ(pool->RootTransform(), &pool->transform());
    EXPECT_TRUE(copy->transform().IsChildOf(&pool->transform()));
    // Even a template that is switched off itself gives copies that are on.
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST(ObjectPool, WarmsUpItsTemplatesWhenInitialized) {
    Harness h;
    auto* holder = rt::GameObject::Create("[templates]", nullptr, false);
    auto* a = rt::GameObject::Create("Drop", &holder->transform());
    a->AddComponent<Piece>();
    auto* b = rt::GameObject::Create("Spark", &holder->transform());
    b->AddComponent<Piece>();
    auto* go = rt::GameObject::Create("Pool", nullptr, false);
    auto* pool = go->AddComponent<ObjectPoolManager>();
    // The list is given while the object is off, so it is known before the manager wakes and
    // before singletons are initialized.
    pool->SetPreInstantiates({a, b});
    go->SetActive(true);
    Scene::InitializeSingleton();
    for (auto* t : {a, b}) {
        ObjectCache* cache = pool->FindCache(t);
        ASSERT_NE(cache, nullptr);
        // Each template has one copy waiting, and none of them counts as activated.
        EXPECT_EQ(cache->AvailableCount(), 1u);
        EXPECT_TRUE(cache->IsInvalid());
    }
    EXPECT_EQ(pool->ActivatedCount(), 0u);
    // Number 0 is the copy made in advance; a copy made just now would be Drop_1.
    EXPECT_EQ(ObjectPoolManager::InstantiateWithPool(a)->Name(), "Drop_0");
}
