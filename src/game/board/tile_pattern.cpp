/*
 * Lays a pattern image over a tile's picture as a child object and keeps its ink readable against
 * the tile's colour. Apply finds the child through Of, then hides it or makes it on first need,
 * and loads a sprite only when the id changes. It ends in Follow, which LateUpdate repeats to
 * track colour and opacity.
 */
#include "game/board/tile_pattern.h"

#include <cstdio>

#include "framework/core/options.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

std::string TilePattern::SpritePath(int32_t id) {
    // The remainder keeps the sign of id, hence the second step: 14 gives 2, and -1 gives 11.
    const int32_t n = ((id % COUNT) + COUNT) % COUNT;
    char name[40];
    std::snprintf(name, sizeof name, "Art/Board/Patterns/pattern_%02d", static_cast<int>(n));
    return name;
}

bool TilePattern::Enabled() { return Kestu::Options::Patterns(); }

TilePattern* TilePattern::Of(const rt::UiImage* base) {
    if (!base) return nullptr;
    const rt::Transform& t = base->gameObject().transform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (auto* p = t.GetChild(i)->gameObject().GetComponent<TilePattern>(); p && p->m_base == base) return p;
    return nullptr;
}

void TilePattern::Apply(rt::UiImage* base, int32_t id) {
    if (!base) return;
    TilePattern* pattern = Of(base);
    const bool show = id >= 0 && Enabled();
    if (!show) {
        if (pattern) pattern->gameObject().SetActive(false);
        return;
    }
    if (!pattern) {
        rt::GameObject* go = rt::GameObject::Create(CHILD_NAME, &base->gameObject().transform());
        auto* rect = go->UseTransform<rt::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        pattern = go->AddComponent<TilePattern>();
        pattern->m_base = base;
        pattern->m_image = go->AddComponent<rt::UiImage>();
        // The pattern lies over the tile and would otherwise catch the touches meant for it.
        pattern->m_image->SetRaycastTarget(false);
    }
    if (pattern->m_id != id) {
        const std::string path = SpritePath(id);
        pattern->m_image->SetSprite(rt::SpriteAssets::Load(path), path);
        pattern->m_id = id;
    }
    pattern->gameObject().SetActive(true);
    pattern->Follow();
}

void TilePattern::Follow() {
    if (!m_base || !m_image) return;
    const rt::Color c = m_base->GetColor();
    // Squaring stands in for the sRGB curve: a grey of 0.5 gives 0.25 and takes light ink, one of
    // 0.6 gives 0.36 and takes dark.
    const float luminance = 0.2126f * c.r * c.r + 0.7152f * c.g * c.g + 0.0722f * c.b * c.b;  // near enough
    const bool light = luminance > LIGHT_TILE_LUMINANCE;
    const float v = light ? 0.0f : 1.0f;
    const rt::Color ink{v, v, v, c.a * (light ? DARK_INK_ALPHA : LIGHT_INK_ALPHA)};
    const rt::Color& now = m_image->GetColor();
    if (now.r != ink.r || now.g != ink.g || now.b != ink.b || now.a != ink.a) m_image->SetColor(ink);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::TilePattern, "Combyx.TilePattern") {}
