#pragma once
#include "runtime/template/type_registry.h"
#include <memory>

#include "runtime/render/sprite.h"
#include "runtime/template/asset_ref.h"
#include "runtime/ui/graphic.h"

namespace rt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right; vertical: Bottom, Top; radial: Bottom, Right, Top, Left (where the
// sweep starts).
enum class FillOrigin { Left, Right, Bottom, Top };

// The image graphic: a sprite (or plain colour) in the rectangle: stretched, 9-sliced, or partly filled.
class UiImage : public Graphic {
public:
    RT_COMPONENT(UiImage);

    const Sprite* GetSprite() const { return m_sprite.Get(); }
    // `path` names it for copies and saved templates.
    void SetSprite(std::shared_ptr<Sprite> sprite, std::string path = {});
    ImageType Type() const { return m_type; }
    void SetType(ImageType t);
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m);
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin o);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on);
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    // Border pixels per canvas unit of a sliced image (2 halves the corners).
    float PixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float m);

    // Sizes the rectangle to the sprite's pixels (one canvas unit a pixel).
    void SetNativeSize();

    void Populate(DrawList& list, float pixelsPerUnit) override;

protected:
    AssetRef<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    bool m_fillClockwise = true;
    float m_fillAmount = 1;
    bool m_preserveAspect = false;
    float m_pixelsPerUnitMultiplier = 1;

private:
    void DrawFilled(DrawList& list, const Sprite& sprite, const struct Rect& r, const Color& color);
};

}  // namespace rt
