/*
 * Draws a number by giving each decimal digit its own sprite renderer. Awake records the resting
 * position and builds the row of renderers, so it has to run before SetNumber can show anything.
 * SetNumber then fills the row from the lowest digit leftwards, hides the places left over and
 * shifts the whole object from its resting position to make up for the leftward layout.
 */
#include "framework/ui/sprite_text.h"

#include "framework/core/log.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/sprite_renderer.h"

namespace Kestu::UI {

void SpriteText::Awake() {
    m_basePosition = transform().LocalPosition();
    rt::SpriteRenderer* ref = m_refRenderer.Get();
    if (!ref) return;
    m_renderers.push_back(ref);
    rt::Transform* parent = ref->transform().Parent();
    // Counting starts at 1 because the reference renderer is already place 0; an m_maxPlace of 4
    // therefore makes three clones.
    for (int32_t a = 1; a < m_maxPlace; ++a) {
        rt::GameObject* clone = rt::GameObject::Instantiate(ref->gameObject(), parent);
        if (!clone) continue;
        clone->SetName("place_" + std::to_string(a));
        clone->transform().SetLocalScale(ref->transform().LocalScale());
        if (auto* r = clone->GetComponent<rt::SpriteRenderer>()) m_renderers.push_back(r);
    }
    // The reference renderer's colour becomes that of the whole row and replaces the value held in
    // m_color.
    SetColor(ref->GetColor());
}

void SpriteText::SetColor(const rt::Color& color) {
    m_color = color;
    for (auto& r : m_renderers)
        if (r) r->SetColor(color);
}

int32_t SpriteText::GetPlaceCount(int64_t number) {
    int32_t n = 0;
    // The sign is removed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart. -120 gives 3 places and 0 gives none.
    for (uint64_t v = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number); v; v /= 10) ++n;
    return n;
}

void SpriteText::SetNumber(int64_t number) {
    if (number < 0) {
        Log::Warning("SpriteText " + gameObject().Name() + ": " + std::to_string(number) +
                     " is below 0 and is shown as 0.");
        number = 0;
    }
    float x = 0, total = 0;
    size_t n = 0;
    // Digits beyond the last renderer are dropped: 12345 on four places shows 2345. Zero never
    // enters the loop, so every place ends up hidden. A missing renderer still uses up its digit,
    // because continue runs the loop's step.
    for (int64_t rest = number; rest != 0 && n < m_renderers.size(); rest /= 10, ++n) {
        rt::SpriteRenderer* place = m_renderers[n].Get();
        if (!place) continue;
        const size_t digit = static_cast<size_t>(rest % 10);
        place->gameObject().SetActive(true);
        // A digit with no entry in m_refSprites leaves the renderer's sprite as it was and counts
        // as zero width.
        const rt::AssetRef<rt::Sprite>* sprite = digit < m_refSprites.size() ? &m_refSprites[digit] : nullptr;
        if (sprite) place->SetSprite(sprite->Shared(), sprite->Path());
        const float tw = sprite && sprite->Get() ? static_cast<float>(sprite->Get()->rect.width) : 0.0f;
        // A sprite 50 wide gives w = 30, so the digit is placed 0.15 left of x and total grows by
        // 0.3.
        const float w = (tw + 10) * 0.5f;
        x -= w * 0.005f;
        place->transform().SetLocalPosition({x, 0, 0});
        x -= w * 0.01f;
        total += w * 0.01f;
    }
    // Without this, showing 25 after 1000 would leave two old digits standing.
    for (size_t i = n; i < m_renderers.size(); ++i)
        if (m_renderers[i]) m_renderers[i]->gameObject().SetActive(false);
    if (n >= 1) {
        const float scaleY = transform().LocalScale().y;
        // The shift is added to the stored base position, not the current one, so repeated calls
        // do not make the object drift.
        glm::vec3 p = m_basePosition + glm::vec3(total * 0.5f, 0, 0) * scaleY;
        if (n % 2 == 0) p += glm::vec3(total * 0.5f / static_cast<float>(n), 0, 0) * scaleY;
        transform().SetLocalPosition(p);
    }
}

void SpriteText::UpdateRenderOrder(int32_t) {
    if (m_renderers.empty() || !m_renderers[0]) return;
    const int order = m_renderers[0]->SortingOrder();
    for (auto& r : m_renderers)
        if (r) r->SetSortingOrder(order);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::SpriteText, "Kestu.UI.SpriteText") {
    type.Field("m_maxPlace", &Kestu::UI::SpriteText::m_maxPlace);
    type.Field("m_refRenderer", &Kestu::UI::SpriteText::m_refRenderer);
    type.Field("m_refSprites", &Kestu::UI::SpriteText::m_refSprites);
    type.Field("m_color", &Kestu::UI::SpriteText::m_color);
}
