/*
 * Tracks enabled sprite components and draws each as a flat rectangle. Enabling and disabling
 * maintain a shared list of raw pointers, Ordered returns a sorted copy of it, and Draw flattens
 * the world transform to 2D before adding the sprite to the draw list.
 */
#include "runtime/ui/sprite_renderer.h"

#include <algorithm>

#include <glm/mat3x3.hpp>

#include "runtime/core/game_object.h"
#include "runtime/render/draw_list.h"
#include "runtime/ui/sprite_sizing.h"

namespace rt {

namespace {
std::vector<SpriteRenderer*>& EnabledSprites() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
uint64_t g_serial = 0;
}  // namespace

void SpriteRenderer::OnEnable() {
    // A fresh number at each enable puts a re-enabled sprite after others of equal sorting order.
    m_serial = ++g_serial;
    EnabledSprites().push_back(this);
}
void SpriteRenderer::OnDisable() {
    auto& list = EnabledSprites();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<SpriteRenderer*> SpriteRenderer::Ordered() {
    std::vector<SpriteRenderer*> out = EnabledSprites();
    std::sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_serial < b->m_serial;
    });
    return out;
}

void SpriteRenderer::Draw(DrawList& list) const {
    if (!m_sprite || !m_sprite->Valid()) return;
    const Sprite& s = *m_sprite.Get();
    const glm::mat4& m = transform().LocalToWorld();
    glm::mat3 flat(1.0f);
    // Keeps x and y of the matrix's X axis, Y axis and translation, dropping depth. Negating the
    // first column mirrors about the pivot, which is the local origin.
    flat[0] = {m[0].x, m[0].y, 0};
    flat[1] = {m[1].x, m[1].y, 0};
    flat[2] = {m[3].x, m[3].y, 1};
    if (m_flipX) flat[0] = -flat[0];
    list.SetTransform(flat);
    const glm::vec2 size = s.PixelSize() / s.pixelsPerUnit;
    Rect r{-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y};
    // May move r onto whole pixels, so it has to come before AddSprite uses r.
    const Sprite sized = SpriteSizing::ForRect(s, list, r);
    list.AddSprite(sized, r, m_color);
    list.SetTransform(glm::mat3(1.0f));
}

}  // namespace rt

RT_REGISTER_TYPE(rt::SpriteRenderer, "rt.SpriteRenderer") {
    type.Field("m_sprite", &rt::SpriteRenderer::m_sprite);
    type.Field("m_color", &rt::SpriteRenderer::m_color);
    type.Field("m_sortingOrder", &rt::SpriteRenderer::m_sortingOrder);
    type.Field("m_flipX", &rt::SpriteRenderer::m_flipX);
}
