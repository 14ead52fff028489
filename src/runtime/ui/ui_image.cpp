/*
 * Draws a sprite, or a white one tinted by the colour, into the graphic's rectangle. The setters
 * store a value and call Changed; the geometry is worked out in Populate, which fits the rectangle
 * to the sprite's aspect if asked and then branches on the image type. Filled images go on to
 * DrawFilled, which emits one cropped quad for a straight fill or a triangle fan for a radial one.
 */
#include "runtime/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/render/draw_list.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/sprite_sizing.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

void UiImage::SetSprite(std::shared_ptr<Sprite> sprite, std::string path) {
    m_sprite.Set(std::move(path), std::move(sprite));
    Changed();
}
void UiImage::SetType(ImageType t) {
    m_type = t;
    Changed();
}
void UiImage::SetFillMethod(FillMethod m) {
    m_fillMethod = m;
    Changed();
}
void UiImage::SetFillOrigin(FillOrigin o) {
    m_fillOrigin = o;
    Changed();
}
void UiImage::SetFillClockwise(bool on) {
    m_fillClockwise = on;
    Changed();
}
void UiImage::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
    Changed();
}
void UiImage::SetPreserveAspect(bool on) {
    m_preserveAspect = on;
    Changed();
}
// Populate divides by this value, so zero and negative input become 1.
void UiImage::SetPixelsPerUnitMultiplier(float m) {
    m_pixelsPerUnitMultiplier = m > 0 ? m : 1;
    Changed();
}

void UiImage::SetNativeSize() {
    if (!m_sprite || !m_sprite->Valid()) return;
    RectTransform& rt = rectTransform();
    // With both anchors at one point the size delta is the whole size, so the pixel size can be
    // stored in it directly.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(m_sprite->PixelSize());
}

void UiImage::Populate(DrawList& list, float) {
    const Sprite& sprite = m_sprite && m_sprite->Valid() ? *m_sprite.Get() : *SpriteAssets::White();
    Rect r = rectTransform().GetRect();
    // Shrinks the longer side and centres the result. A square sprite in a 200 by 100 rectangle
    // has aspect 1 against 2, so the width becomes 100 and x moves by 50. Sliced images skip this
    // and fill the whole rectangle.
    if (m_preserveAspect && sprite.rect.width > 0 && sprite.rect.height > 0 && m_type != ImageType::Sliced) {
        const float aspect = float(sprite.rect.width) / float(sprite.rect.height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    const Color color = DrawColor();
    switch (m_type) {
        case ImageType::Simple: list.AddSprite(SpriteSizing::ForRect(sprite, list, r), r, color); break;
        case ImageType::Sliced: {
            // A multiplier of 2 gives a scale of 0.5, which halves the borders.
            float borderScale = 1.0f / m_pixelsPerUnitMultiplier;
            const Sprite sized = SpriteSizing::ForBorders(sprite, list, r, borderScale);
            list.AddSlicedSprite(sized, r, color, borderScale);
            break;
        }
        case ImageType::Filled: {
            // Sized for the whole rectangle, not the filled part, so the fill amount does not
            // affect the choice.
            const Sprite sized = SpriteSizing::ForRect(sprite, list, r);
            DrawFilled(list, sized, r, color);
            break;
        }
    }
}

void UiImage::DrawFilled(DrawList& list, const Sprite& sprite, const Rect& r, const Color& color) {
    if (m_fillAmount <= 0) return;
    const float tw = float(sprite.texture->Width()), th = float(sprite.texture->Height());
    // The sprite's uv rectangle (y down) and a mapping from a local point to its uv.
    const Rect uv{sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.width / tw, sprite.rect.height / th};
    // Local y runs up and uv y down, hence 1 - fy: the rectangle's bottom edge maps to the largest
    // v of the sprite. A side of zero length maps to fraction 0 instead of dividing by zero.
    auto uvAt = [&](glm::vec2 p) {
        const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return glm::vec2(uv.x + uv.width * fx, uv.y + uv.height * (1 - fy));
    };
    const float a = m_fillAmount;
    // A straight fill cuts the rectangle along one axis. With x 0, width 200, amount 0.25 and
    // origin Right, the part is 50 wide and starts at 150. An origin of the other axis acts as
    // Left or Bottom.
    if (m_fillMethod != FillMethod::Radial360) {
        Rect part = r;
        if (m_fillMethod == FillMethod::Horizontal) {
            part.width = r.width * a;
            if (m_fillOrigin == FillOrigin::Right) part.x = r.XMax() - part.width;
        } else {
            part.height = r.height * a;
            if (m_fillOrigin == FillOrigin::Top) part.y = r.YMax() - part.height;
        }
        const glm::vec2 c[4] = {{part.x, part.y}, {part.XMax(), part.y}, {part.XMax(), part.YMax()}, {part.x, part.YMax()}};
        // uvAt measures against the full rectangle, so the sprite is cropped, not squeezed: the
        // part above shows its last quarter.
        const glm::vec2 uvTop = uvAt({part.x, part.YMax()}), uvBottom = uvAt({part.XMax(), part.y});
        list.AddQuad(sprite.texture, c, Rect{uvTop.x, uvTop.y, uvBottom.x - uvTop.x, uvBottom.y - uvTop.y}, color);
        return;
    }
    // Radial: a fan from the centre over the part of the rectangle's edge the sweep covers.
    // Angles are taken in the rectangle's unit square, so a quarter fill is a quarter of the area.
    float start = 0;
    // Angles run counterclockwise from the right, in degrees.
    switch (m_fillOrigin) {
        case FillOrigin::Bottom: start = -90; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Left: start = 180; break;
    }
    const float dir = m_fillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * a;
    std::vector<float> angles{0.0f};
    // Corners inside the sweep need their own points, or the fan would cut straight across them.
    // From Bottom, clockwise, at amount 0.5 the sweep is 180 and the corners lie at 225, 135, 45
    // and 315, so 45 and 135 are kept. Adding 720 keeps the fmod argument positive.
    for (float corner = 45; corner < 405; corner += 90) {
        // Corner angles relative to the start, in the sweep's direction.
        float rel = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    // Corners are found in a fixed order, not the sweep's, and the fan needs neighbours side by
    // side; the example gives 0, 45, 135, 180.
    std::sort(angles.begin(), angles.end());
    const glm::vec2 centre = r.Center(), half = r.Size() * 0.5f;
    const uint32_t packed = PackPremultiplied(color);
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    verts.push_back({centre, uvAt(centre), packed});
    for (float rel : angles) {
        const float rad = (start + dir * rel) * std::numbers::pi_v<float> / 180.0f;
        glm::vec2 d{std::cos(rad), std::sin(rad)};
        // Dividing by the larger component moves the point from the unit circle to the unit
        // square's edge: at 45 degrees both become 1, which half then scales to the rectangle's
        // corner.
        d /= std::max(std::abs(d.x), std::abs(d.y));
        const glm::vec2 p = centre + d * half;
        verts.push_back({p, uvAt(p), packed});
    }
    // Vertex 0 is the centre, and each pair of neighbouring edge points closes a triangle with it;
    // the four angles above give three triangles.
    for (uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
    list.AddMesh(sprite.texture, verts, idx);
}

}  // namespace rt

RT_REGISTER_ENUM(rt::ImageType, "rt.ImageType") {
    type.Value("Simple", rt::ImageType::Simple).Value("Sliced", rt::ImageType::Sliced).Value("Filled", rt::ImageType::Filled);
}
RT_REGISTER_ENUM(rt::FillMethod, "rt.FillMethod") {
    type.Value("Horizontal", rt::FillMethod::Horizontal)
        .Value("Vertical", rt::FillMethod::Vertical)
        .Value("Radial360", rt::FillMethod::Radial360);
}
RT_REGISTER_ENUM(rt::FillOrigin, "rt.FillOrigin") {
    type.Value("Left", rt::FillOrigin::Left)
        .Value("Right", rt::FillOrigin::Right)
        .Value("Bottom", rt::FillOrigin::Bottom)
        .Value("Top", rt::FillOrigin::Top);
}
RT_REGISTER_TYPE(rt::UiImage, "rt.UiImage") {
    type.Base<rt::Graphic>();
    type.Field("m_sprite", &rt::UiImage::m_sprite);
    type.Field("m_type", &rt::UiImage::m_type);
    type.Field("m_fillMethod", &rt::UiImage::m_fillMethod);
    type.Field("m_fillOrigin", &rt::UiImage::m_fillOrigin);
    type.Field("m_fillClockwise", &rt::UiImage::m_fillClockwise);
    type.Field("m_fillAmount", &rt::UiImage::m_fillAmount);
    type.Field("m_preserveAspect", &rt::UiImage::m_preserveAspect);
    type.Field("m_pixelsPerUnitMultiplier", &rt::UiImage::m_pixelsPerUnitMultiplier);
    type.Operation("SetFillAmount", &rt::UiImage::SetFillAmount);
}
