/*
 * Shades a rectangle with a mesh of horizontal bands built from two separate key lists, one for
 * colour and one for opacity. Populate collects the times of both lists, asks Evaluate for the
 * colour at each, and joins neighbouring rows with triangles. Evaluate samples the lists
 * independently, so they may differ in length and spacing.
 */
#include "runtime/ui/vertical_gradient.h"

#include <algorithm>

#include "runtime/render/draw_list.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

void VerticalGradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    m_colorKeys = std::move(colors);
    m_alphaKeys = std::move(alphas);
    Changed();
}

namespace {
// The list is taken by value because it is sorted here, so keys may be stored in any order. Times
// outside the keys hold the nearest end's value. Between keys at 0.2 and 0.6, t = 0.3 gives k =
// 0.25: three quarters of the first, one quarter of the second.
template <class K, class V, class Get>
V Sample(std::vector<K> keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    std::sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return get(keys[i - 1]) * (1 - k) + get(keys[i]) * k;
        }
    }
    return get(keys.back());
}
}  // namespace

Color VerticalGradient::Evaluate(float t) const {
    const glm::vec3 rgb = Sample(m_colorKeys, t, glm::vec3(1), [](const ColorKey& k) {
        return glm::vec3(k.color.r, k.color.g, k.color.b);
    });
    const float a = Sample(m_alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

void VerticalGradient::Populate(DrawList& list, float) {
    const Rect r = rectTransform().GetRect();
    // Both ends are listed even without keys, so the mesh spans the full height.
    std::vector<float> times{0, 1};
    for (const auto& k : m_colorKeys) times.push_back(std::clamp(k.time, 0.0f, 1.0f));
    for (const auto& k : m_alphaKeys) times.push_back(std::clamp(k.time, 0.0f, 1.0f));
    std::sort(times.begin(), times.end());
    // A repeated time would add a band of no height.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const Color tint = DrawColor();
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    for (float t : times) {
        const Color c = Evaluate(t);
        const uint32_t packed = PackPremultiplied({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        // Time 0 lies on YMax, the top edge.
        const float y = r.YMax() - t * r.height;
        verts.push_back({{r.x, y}, {0.5f, 0.5f}, packed});
        verts.push_back({{r.XMax(), y}, {0.5f, 0.5f}, packed});
    }
    // Row i holds vertices 2i (left) and 2i + 1 (right), so band 0 becomes triangles 0, 1, 3 and
    // 0, 3, 2.
    for (uint32_t i = 0; i + 1 < times.size(); ++i) {
        const uint32_t a = i * 2;
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    list.AddMesh(nullptr, verts, idx);
}

}  // namespace rt

RT_REGISTER_TYPE(rt::VerticalGradient::ColorKey, "rt.VerticalGradient.ColorKey") {
    type.Field("color", &rt::VerticalGradient::ColorKey::color);
    type.Field("time", &rt::VerticalGradient::ColorKey::time);
}
RT_REGISTER_TYPE(rt::VerticalGradient::AlphaKey, "rt.VerticalGradient.AlphaKey") {
    type.Field("alpha", &rt::VerticalGradient::AlphaKey::alpha);
    type.Field("time", &rt::VerticalGradient::AlphaKey::time);
}
RT_REGISTER_TYPE(rt::VerticalGradient, "rt.VerticalGradient") {
    type.Base<rt::Graphic>();
    type.Field("m_colorKeys", &rt::VerticalGradient::m_colorKeys);
    type.Field("m_alphaKeys", &rt::VerticalGradient::m_alphaKeys);
}
