/*
 * Walks a transform tree depth first and adds a sprite to the draw list for each visible
 * BoardImage, multiplying group opacity on the way down. Sprites come from a cache that lives as
 * long as the painter and is filled on first use, so calling GetSprite beforehand moves the
 * loading out of the first Paint.
 */
#include "game/board/board_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "game/board/board_image.h"
#include "game/board/opacity_group.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"

namespace Combyx {

const rt::Sprite& BoardPainter::GetSprite(const std::string& path, float pixelWidth, float pixelHeight,
                                          float sliceBorder) {
    // The path alone is the key: the first request fixes raster size and border, and later sizes
    // are ignored. A first request of 84 by 72.744 pixels rasterises at 105 by 91.
    auto it = m_sprites.find(path);
    if (it != m_sprites.end()) return it->second;
    // Whole pixels, a little over what the screen shows, so minification stays sharp.
    const glm::ivec2 size(std::max(8, static_cast<int>(std::ceil(pixelWidth * 1.25f))),
                          std::max(8, static_cast<int>(std::ceil(pixelHeight * 1.25f))));
    std::shared_ptr<rt::Texture> texture;
    if (auto file = rt::Resources::Resolve(path, {".svg", ".png"}))
        texture = rt::ImageCodec::LoadTexture(*file, size);
    else
        texture = rt::ImageCodec::LoadTexture(std::filesystem::path(path + ".svg"), size);
    const float b = sliceBorder;
    // References to unordered_map elements survive rehashing, so sprites handed out earlier stay
    // valid as more are added.
    return m_sprites.emplace(path, rt::Sprite::FromTexture(texture, glm::vec4(b, b, b, b))).first->second;
}

void BoardPainter::Paint(rt::DrawList& list, const rt::Transform& root) {
    // PaintNode tests each node's own flag only, so inactive ancestors of the root have to be
    // caught here.
    if (!root.gameObject().ActiveInHierarchy()) return;
    PaintNode(list, root, 1.0f);
    // Nodes leave their own matrix set on the list; the identity keeps it from moving whatever is
    // drawn next.
    list.SetTransform(glm::mat3(1.0f));
}

void BoardPainter::PaintNode(rt::DrawList& list, const rt::Transform& node, float opacity) {
    const rt::GameObject& go = node.gameObject();
    if (!go.ActiveSelf()) return;
    if (const auto* group = go.GetComponent<OpacityGroup>()) opacity *= group->m_alpha;
    // A product of zero stays zero further down, so the whole subtree can be skipped.
    if (opacity <= 0.0f) return;
    const auto* img = go.GetComponent<BoardImage>();
    if (img && img->Enabled() && !img->m_sprite.empty() && img->m_color.a > 0.0f) {
        // Keeps the x and y axes and the translation of the 4x4 matrix as a 2D affine one,
        // dropping depth.
        const glm::mat4& m = node.LocalToWorld();
        const glm::mat3 m3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                           glm::vec3(m[3].x, m[3].y, 1.0f));
        // The length of the transformed x axis serves for both directions, which assumes uniform
        // scale. At scale 0.5 and 2 pixels per unit, a picture 84 units wide asks for 84 pixels.
        const float scale = std::sqrt(m[0].x * m[0].x + m[0].y * m[0].y) *
                            list.GetCamera().PixelsPerUnit();
        const float border = img->m_sliceBorder;
        // Sliced art is rasterised at a fixed size; its borders keep their pixels.
        const rt::Sprite& sprite = border > 0.0f ? GetSprite(img->m_sprite, border * 3.0f, border * 3.0f, border)
                                                 : GetSprite(img->m_sprite, img->m_size.x * scale,
                                                             img->m_size.y * scale, 0.0f);
        list.SetTransform(m3);
        // The pivot point lands on the local origin: pivot 0.5 and width 84 start the rectangle at
        // x = -42.
        const rt::Rect rect{-img->m_pivot.x * img->m_size.x, -img->m_pivot.y * img->m_size.y, img->m_size.x,
                            img->m_size.y};
        rt::Color c{img->m_color.r, img->m_color.g, img->m_color.b, img->m_color.a * opacity};
        if (border > 0.0f)
            list.AddSlicedSprite(sprite, rect, c, 1.0f);
        else
            list.AddSprite(sprite, rect, c);
    }
    // Children come after the node's own picture, so they lie over it, and they are visited even
    // when that picture is disabled.
    for (const rt::Transform* child : node.Children()) PaintNode(list, *child, opacity);
}

}  // namespace Combyx
