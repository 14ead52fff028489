#pragma once
#include "runtime/template/type_registry.h"
#include <memory>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/render/color.h"
#include "runtime/render/sprite.h"
#include "runtime/template/asset_ref.h"

namespace rt {

class DrawList;

// A sprite in the world (digit sprites, particles), seen by the main camera. Its size is the
// sprite's pixels ÷ its pixels per unit, placed by the sprite's pivot and scaled by the
// transform. Sprites and canvases draw together by sorting order.
class SpriteRenderer : public Behaviour {
public:
    RT_COMPONENT(SpriteRenderer);

    const Sprite* GetSprite() const { return m_sprite.Get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite, std::string path = {}) { m_sprite.Set(std::move(path), std::move(sprite)); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool on) { m_flipX = on; }

    // Enabled renderers, by sorting order then hierarchy-independent enable order.
    static std::vector<SpriteRenderer*> Ordered();
    void Draw(DrawList& list) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    AssetRef<Sprite> m_sprite;
    Color m_color = Color::White();
    int m_sortingOrder = 0;
    bool m_flipX = false;

private:
    uint64_t m_serial = 0;
};

}  // namespace rt
