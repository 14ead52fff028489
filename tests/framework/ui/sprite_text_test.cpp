/*
 * Checks a number display that draws digits with sprites, using ten stand-alone digit sprites and
 * one reference renderer. The fixture builds the object inactive, fills in its fields and then
 * activates it, after which the text holds four places: the reference itself and three clones. The
 * tests set numbers and read back which sprites are visible, where the object has moved and which
 * colour and sorting order the places have.
 */
#include "framework/ui/sprite_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/game_object.h"
#include "runtime/template/templates.h"
#include "runtime/ui/sprite_renderer.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::UI::SpriteText;

namespace {

// Digit pictures 90 pixels wide: each place is (90 + 10) × 0.5 × 0.01 = 0.5 units apart.
class SpriteTextTest : public ::testing::Test {
protected:
    // The object stays inactive until its reference and sprites are set, because the places are
    // made from them once it wakes. The authored x of 2 is the base of the position checks below.
    void SetUp() override {
        rt::Templates::Install(m_h.Engine());  // clones copy every field, as in the game
        auto* go = rt::GameObject::Create("Score", nullptr, false);
        go->transform().SetLocalPosition({2, 3, 0});
        auto* digit = rt::GameObject::Create("Digit", &go->transform());
        m_ref = digit->AddComponent<rt::SpriteRenderer>();
        m_ref->SetColor({1, 0.5f, 0, 1});
        m_text = go->AddComponent<SpriteText>();
        m_text->m_refRenderer = m_ref;
        for (int d = 0; d < 10; ++d) {
            auto s = std::make_shared<rt::Sprite>();
            s->rect = {0, 0, 90, 120};
            m_sprites.push_back(s);
            m_text->m_refSprites.emplace_back("digit_" + std::to_string(d), s);
        }
        go->SetActive(true);
    }
    // The digits shown, lowest first, as indices of their sprites.
    std::vector<int> Shown() const {
        // Hidden places are skipped, and a sprite is recognised by its address, so the result
        // lists only digits that are really shown. For 12345 it is 5, 4, 3, 2.
        std::vector<int> out;
        for (auto& r : m_text->Renderers())
            if (r->gameObject().ActiveSelf())
                for (int d = 0; d < 10; ++d)
                    if (r->GetSprite() == m_sprites[d].get()) out.push_back(d);
        return out;
    }
    float X() const { return m_text->transform().LocalPosition().x; }

    testing_support::Harness m_h;
    rt::SpriteRenderer* m_ref = nullptr;
    SpriteText* m_text = nullptr;
    std::vector<std::shared_ptr<rt::Sprite>> m_sprites;
};

TEST_F(SpriteTextTest, ClonesTheReferenceIntoItsPlaces) {
    ASSERT_EQ(m_text->Renderers().size(), 4u);
    // The reference serves as place 0 and is not cloned, so only places 1 to 3 have generated
    // names.
    EXPECT_EQ(m_text->Renderers()[0], m_ref);
    for (int a = 1; a < 4; ++a) {
        const rt::SpriteRenderer* r = m_text->Renderers()[a].Get();
        EXPECT_EQ(r->gameObject().Name(), "place_" + std::to_string(a));
        EXPECT_EQ(r->transform().Parent(), m_ref->transform().Parent());
        EXPECT_EQ(r->GetColor(), m_ref->GetColor());
    }
    m_text->SetColor({0, 1, 0, 1});
    for (auto& r : m_text->Renderers()) EXPECT_EQ(r->GetColor(), (rt::Color{0, 1, 0, 1}));
}

TEST_F(SpriteTextTest, ShowsTheLowestDigitsCentredOnItsPlace) {
    m_text->SetNumber(12345);
    // Place 0 takes the last digit. With four places the leading 1 has nowhere to go and is
    // dropped.
    EXPECT_EQ(Shown(), (std::vector<int>{5, 4, 3, 2})) << "four places show 2345";
    EXPECT_NEAR(m_text->Renderers()[0]->transform().LocalPosition().x, -0.25f, 1e-5f);
    EXPECT_NEAR(m_text->Renderers()[3]->transform().LocalPosition().x, -2.5f, 1e-5f);
    // Half the width (2.0), plus half a place more for an even count.
    EXPECT_NEAR(X(), 2 + 1.0f + 0.25f, 1e-5f);

    m_text->SetNumber(7);
    EXPECT_EQ(Shown(), (std::vector<int>{7}));
    // One digit is 0.5 wide and an odd count, so only half the width is added: 2 + 0.25 = 2.25.
    // The offset starts from the authored x again, not from the 3.25 left by the previous number.
    EXPECT_NEAR(X(), 2 + 0.25f, 1e-5f);
    m_text->SetNumber(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_NEAR(X(), 2 + 0.25f, 1e-5f) << "zero leaves the position as it was";
}

TEST_F(SpriteTextTest, ANegativeNumberShowsAsZeroWithAWarning) {
    // Shows digits first, so that the empty result below proves they were hidden.
    m_text->SetNumber(42);
    testing_support::LogCapture log;
    m_text->SetNumber(-3);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(log.Contains("is below 0 and is shown as 0"));
}

TEST_F(SpriteTextTest, PlaceCountAndRenderOrder) {
    // Zero counts as no places, which is why it shows no digits; 7 and 10 lie on either side of
    // the step to two. The count is not limited to the four places of the fixture's text.
    for (auto [n, places] : {std::pair<int64_t, int>{0, 0}, {7, 1}, {10, 2}, {99999, 5}})
        EXPECT_EQ(SpriteText::GetPlaceCount(n), places) << n;
    m_ref->SetSortingOrder(12);
    // The places take the reference's order, 12, and not the 99 passed in.
    m_text->UpdateRenderOrder(99);
    for (auto& r : m_text->Renderers()) EXPECT_EQ(r->SortingOrder(), 12);
}

}  // namespace
