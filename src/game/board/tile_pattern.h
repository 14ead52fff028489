#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace rt {
class UiImage;
}

namespace Combyx {

// Colour-blind mode: each piece colour also has its own pattern (stripes at several angles, dots,
// rings, crosses, ...), laid over a tile's face as a child of its image. The ink is dark on a
// light tile and light on a dark one, and follows the tile's opacity, so hint ghosts and fading
// tiles keep it in step.
class TilePattern : public rt::Behaviour {
public:
    RT_COMPONENT(TilePattern);

    static constexpr int32_t COUNT = 12;
    static constexpr const char* CHILD_NAME = "Pattern";
    // Ink opacity over the tile's own: dark ink on light tiles, light ink on dark ones.
    static constexpr float DARK_INK_ALPHA = 0.5f;
    static constexpr float LIGHT_INK_ALPHA = 0.6f;
    // A tile lighter than this (relative luminance) takes the dark ink.
    static constexpr float LIGHT_TILE_LUMINANCE = 0.3f;

    // "Art/Board/Patterns/pattern_NN" for a piece id (ids beyond the set wrap round).
    static std::string SpritePath(int32_t id);
    // The option, read from the stored settings.
    static bool Enabled();

    // Shows pattern `id` over `base` when the mode is on, hides it when off or when `id` < 0.
    // The pattern object is made on first need and kept for the image's life.
    static void Apply(rt::UiImage* base, int32_t id);
    // The pattern laid over `base`, or null when none was ever made.
    static TilePattern* Of(const rt::UiImage* base);

    int32_t Id() const { return m_id; }
    rt::UiImage* Image() const { return m_image; }
    // Takes the base's present colour and opacity (called each frame while shown).
    void Follow();

protected:
    void LateUpdate() override { Follow(); }

private:
    rt::UiImage* m_base = nullptr;
    rt::UiImage* m_image = nullptr;
    int32_t m_id = -1;
};

}  // namespace Combyx
