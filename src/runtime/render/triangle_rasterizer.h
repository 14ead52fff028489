#pragma once
#include "runtime/render/image.h"
#include "runtime/render/rect_int.h"
#include "runtime/render/texel_extents.h"
#include "runtime/render/texture.h"
#include "runtime/render/vertex.h"

namespace rt {

// Fills one triangle into a premultiplied RGBA8 image, span by span. Coverage uses pixel centres
// with 8 sub-pixel bits and the top-left rule, so triangles that share an edge neither overlap
// nor leave a seam. Textures are sampled bilinearly (clamped to the edge) unless they ask for
// nearest, at coordinates fixed per pixel (see texture_sampling.h). Axis-aligned maps blend each
// texture row once per pixel row and a texture at 1:1 on whole pixels is copied; both give the
// same pixels as sampling each pixel on its own.
class TriangleRasterizer {
public:
    // extents, when given, are the texture's (see TexelExtents): rows skip what reads only clear texels.
    static void Draw(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b, const Vertex& c,
                     const Texture* texture, const TexelExtents* extents = nullptr);
    // Both triangles a b c and a c d of a quad at once when it is an axis-aligned rectangle with a
    // rectangle of uv and one colour: the same pixels as drawing the two, with half the row work.
    // False (nothing drawn) for any other quad.
    static bool DrawRectangle(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b, const Vertex& c,
                              const Vertex& d, const Texture* texture, const TexelExtents* extents = nullptr);
    // The same triangle sampled pixel by pixel with none of the shortcuts: the yardstick for them.
    static void DrawReference(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b,
                              const Vertex& c, const Texture* texture);
};

}  // namespace rt
