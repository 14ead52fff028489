/*
 * Simulates and draws flat particles as textured quads. Enabling a system puts it in a shared list
 * and may start it; Update then calls Simulate, which ages and moves the living particles and
 * emits new ones through Emit and Spawn. DrawAll walks the shared list and turns each particle
 * into a quad, applying its size and colour curves at that point. Spawn fixes a particle's random
 * values once, so later steps draw nothing from the generator.
 */
#include "runtime/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image.h"
#include "runtime/render/texture.h"

namespace rt {

namespace {

constexpr float DEG = 0.017453292f;

// The list does not own the systems. Being local to the function, it is built on first use,
// whatever the order of static setup.
std::vector<ParticleSystem*>& LiveSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// An equal pair takes no number from the generator, so widening a range shifts every later draw of
// a seeded system.
float Pick(Random& r, glm::vec2 range) { return range.x == range.y ? range.x : r.Range(range.x, range.y); }

// Keys evenly spaced over 0..1, linearly interpolated.
template <class V, class Mix>
V Sample(const std::vector<V>& keys, float t, Mix mix) {
    // Keys must not be empty. A single key returns early because size() - 2 below would wrap
    // around.
    if (keys.size() == 1) return keys[0];
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // With 3 keys, t 0.75 gives x 1.5, i 1 and a half mix of keys 1 and 2. At t 1, x is 2 but i is
    // held at 1, so the mix is 1 and gives the last key without reading past it.
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// White times alpha is alpha in all four channels, so one byte is repeated: 0.5 becomes 128, or
// 0x80808080.
uint32_t Premultiplied(float alpha) {
    auto v = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    return v | (v << 8) | (v << 16) | (v << 24);
}

std::shared_ptr<Texture> MakeTexture(ParticleShape shape) {
    constexpr int N = 64;
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Texel centres mapped to -1..1: in 64 texels, x 0 gives -0.984 and x 63 gives 0.984,
            // which keeps the shape symmetric.
            float u = (x + 0.5f) / N * 2 - 1, v = (y + 0.5f) / N * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            float a = 0;
            switch (shape) {
                // The exponential does not reach 0 by itself, so the second factor fades it out
                // from r 0.75 to r 1 and no edge shows.
                case ParticleShape::SoftDot: a = std::exp(-r * r * 4.5f) * std::clamp((1 - r) * 4, 0.0f, 1.0f); break;
                case ParticleShape::Sparkle: {
                    // Four thin rays and a small glowing core.
                    float ray = std::max(std::exp(-std::fabs(u) * 18) * (1 - std::fabs(v)),
                                         std::exp(-std::fabs(v) * 18) * (1 - std::fabs(u)));
                    float core = std::exp(-r * r * 14);
                    a = std::clamp(std::max(ray, core) * std::clamp((1 - r) * 3, 0.0f, 1.0f), 0.0f, 1.0f);
                    break;
                }
                case ParticleShape::Confetti: {
                    // A rounded rectangle: soft 1-texel edge so small pieces do not shimmer.
                    float dx = std::fabs(u) - 0.8f, dy = std::fabs(v) - 0.8f;
                    // Signed distance to the outline, negative inside: 0.8 is the core's half size
                    // and 0.15 the corner radius, so the straight sides lie at 0.95.
                    float d = std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f)) +
                              std::min(std::max(dx, dy), 0.0f) - 0.15f;
                    // N * 0.5 turns the distance into texels. Alpha is 0.5 on the outline and runs
                    // from 1 to 0 across half a texel on either side.
                    a = std::clamp(0.5f - d * N * 0.5f, 0.0f, 1.0f);
                    break;
                }
                case ParticleShape::Square: a = 1; break;
            }
            img.Set(x, y, Premultiplied(a));
        }
    return Texture::Create(std::move(img));
}

}  // namespace

// An engine torn down without switching its objects off must not leave a system to be drawn.
ParticleSystem::~ParticleSystem() { std::erase(LiveSystems(), this); }

const std::shared_ptr<Texture>& ParticleSystem::ShapeTexture() const {
    // Made once, on the first call, and indexed by the shape's numeric value: a new shape needs
    // its entry at the matching place.
    static const std::shared_ptr<Texture> textures[] = {nullptr, MakeTexture(ParticleShape::SoftDot),
                                                        MakeTexture(ParticleShape::Sparkle),
                                                        MakeTexture(ParticleShape::Confetti)};
    return textures[static_cast<int>(m_shape)];
}

// Seed 0 means the shared generator. Any other seed gets its own, made when first needed and
// dropped by Play so that the sequence starts over.
Random& ParticleSystem::Rng() {
    if (m_seed == 0) return Random::Shared();
    if (!m_random) m_random = std::make_unique<Random>(static_cast<uint32_t>(m_seed));
    return *m_random;
}

// Also drops the palette, which would otherwise go on mixing its colours with the new one.
void ParticleSystem::SetStartColor(const Color& color) {
    m_startColor = color;
    m_palette.clear();
}

// Does nothing while already playing. Particles left over from an earlier run stay and live out
// their time.
void ParticleSystem::Play() {
    if (m_playing) return;
    m_playing = true;
    m_time = 0;
    m_emitDebt = 0;
    m_nextBurst = 0;
    if (m_seed != 0) m_random.reset();  // a seeded system repeats itself on every run
    // Bursts at the very start come out at once, before the first frame is drawn.
    Simulate(0);
}

// Without clear, emission ends but Simulate goes on ageing and moving what is alive.
void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
}

// Particles over the limit are dropped, not put off until there is room.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Random& r = Rng();
    Particle p;
    const glm::vec3 origin = transform().Position();
    const float at = r.Range(0.0f, 6.2831855f);
    // The square root spreads births evenly over the disc's area: a draw of 0.5 gives 0.71 of the
    // radius, which encloses half of it. Without it they would crowd the centre.
    const float radius = m_shapeRadius > 0 ? m_shapeRadius * std::sqrt(r.Value()) : 0;
    p.position = glm::vec2(origin) + radius * glm::vec2(std::cos(at), std::sin(at));
    // The arc is centred on the angle: angle 90 with arc 60 gives 60 to 120 degrees.
    const float dir = (m_shapeAngle + r.Range(-0.5f, 0.5f) * m_shapeArc) * DEG;
    p.velocity = Pick(r, m_startSpeed) * glm::vec2(std::cos(dir), std::sin(dir));
    p.age = 0;
    // The floor keeps age / lifetime in SizeAt and ColorAt from dividing by zero.
    p.lifetime = std::max(Pick(r, m_startLifetime), 1e-3f);
    p.size = Pick(r, m_startSize);
    p.rotation = Pick(r, m_startRotation);
    p.angularSpeed = Pick(r, m_angularSpeed) * (r.Value() < 0.5f ? -1.0f : 1.0f);
    p.aspect = Pick(r, m_aspect);
    if (m_palette.empty()) {
        p.color = m_startColor;
    } else {
        // Index 0 stands for the start colour, so it takes part in the choice beside the palette,
        // whose entries are shifted by one.
        int i = r.Range(0, static_cast<int>(m_palette.size()) + 1);
        p.color = i == 0 ? m_startColor : m_palette[static_cast<size_t>(i - 1)];
    }
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move the living first, so particles born this step start where they are born.
    const float keep = m_drag > 0 ? std::max(0.0f, 1.0f - m_drag * dt) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += dt;
        // The factor keep stops at 0, so a long step cannot turn a particle round: drag 5 leaves
        // half the speed after 0.1 s and none after 0.3 s. The new velocity is used for the move
        // below.
        p.velocity = p.velocity * keep + m_gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularSpeed * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // A stopped system gets this far, so its last particles still fade out.
    if (!m_playing) return;

    const float before = m_time;
    m_time += dt;
    // Bursts whose time has come, including one at 0 on the first step.
    while (m_nextBurst < m_bursts.size()) {
        const ParticleBurst& b = m_bursts[m_nextBurst];
        // The first burst not yet due ends the scan, so m_bursts must be in order of time. One set
        // exactly at the duration still fires.
        if (b.time > m_time || b.time >= m_duration + 1e-6f) break;
        Emit(b.count);
        ++m_nextBurst;
    }
    const float emitEnd = std::min(m_time, m_duration);
    if (m_rateOverTime > 0 && emitEnd > before) {
        // The fraction of a particle is carried over: at 10 per second, steps of 0.016 s add 0.16
        // each, the seventh reaches 1.12, one is emitted and 0.12 remains.
        m_emitDebt += (emitEnd - before) * m_rateOverTime;
        const int n = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (m_time >= m_duration) {
        if (m_looping && m_duration > 0) {
            // The overshoot is kept so loops hold their rhythm: 2.1 in a duration of 2 goes on
            // from 0.1. A duration of 0 cannot loop, as fmod by zero has no result.
            m_time = std::fmod(m_time, m_duration);
            m_nextBurst = 0;
        } else {
            m_playing = false;
        }
    }
}

// The curve is a factor on the birth size: 40 with keys 1 and 0 is 20 at half its life.
float ParticleSystem::SizeAt(const Particle& p) const {
    if (m_sizeOverLifetime.empty()) return p.size;
    return p.size * Sample(m_sizeOverLifetime, p.age / p.lifetime, [](float a, float b, float t) { return a + (b - a) * t; });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    if (m_colorOverLifetime.empty()) return p.color;
    Color k = Sample(m_colorOverLifetime, p.age / p.lifetime, [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    });
    // The curve tints each channel, alpha included, so white keys leave the birth colour as it is.
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

void ParticleSystem::Draw(DrawList& list) const {
    const std::shared_ptr<Texture>& texture = ShapeTexture();
    const Rect uv{0, 0, 1, 1};
    for (const Particle& p : m_particles) {
        const float size = SizeAt(p);
        if (size <= 0) continue;
        float hw = 0.5f * size * p.aspect;
        const float hh = 0.5f * size;
        // Narrows the quad as if it were turning over: at m_flip 1 the width follows the cosine
        // down to nothing, at 0.5 it keeps at least half.
        if (m_flip > 0) hw *= 1.0f - m_flip * (1.0f - std::fabs(std::cos(p.rotation * 1.7f * DEG)));
        const float c = std::cos(p.rotation * DEG), s = std::sin(p.rotation * DEG);
        // Half-axes of the turned quad; the corners below go round it in order, not crosswise.
        const glm::vec2 ax{c * hw, s * hw}, ay{-s * hh, c * hh};
        const glm::vec2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                      p.position - ax + ay};
        list.AddQuad(texture, corners, uv, ColorAt(p));
    }
}

void ParticleSystem::DrawAll(DrawList& list) {
    // Systems are drawn in the order they were enabled.
    for (ParticleSystem* s : LiveSystems()) s->Draw(list);
}

void ParticleSystem::OnEnable() {
    LiveSystems().push_back(this);
    if (m_playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    // Leaves the list first, so a disabled system is no longer drawn.
    std::erase(LiveSystems(), this);
    // A system switched off is parked: nothing of its last run shows when it comes back.
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(m_useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Asked again on each update, because Wake forgets its requests at the start of a frame.
    if (IsAlive()) Wake::NextFrame();
}

}  // namespace rt

RT_REGISTER_ENUM(rt::ParticleShape, "rt.ParticleShape") {
    type.Value("Square", rt::ParticleShape::Square)
        .Value("SoftDot", rt::ParticleShape::SoftDot)
        .Value("Sparkle", rt::ParticleShape::Sparkle)
        .Value("Confetti", rt::ParticleShape::Confetti);
}

RT_REGISTER_TYPE(rt::ParticleBurst, "rt.ParticleBurst") {
    type.Field("time", &rt::ParticleBurst::time);
    type.Field("count", &rt::ParticleBurst::count);
}

// Only settings are listed. The run's clock, burst position and emission debt are left out, since
// Play sets them afresh.
RT_REGISTER_TYPE(rt::ParticleSystem, "rt.ParticleSystem") {
    using P = rt::ParticleSystem;
    type.Field("m_duration", &P::m_duration);
    type.Field("m_looping", &P::m_looping);
    type.Field("m_playOnEnable", &P::m_playOnEnable);
    type.Field("m_useUnscaledTime", &P::m_useUnscaledTime);
    type.Field("m_maxParticles", &P::m_maxParticles);
    type.Field("m_startLifetime", &P::m_startLifetime);
    type.Field("m_startSpeed", &P::m_startSpeed);
    type.Field("m_startSize", &P::m_startSize);
    type.Field("m_startRotation", &P::m_startRotation);
    type.Field("m_angularSpeed", &P::m_angularSpeed);
    type.Field("m_aspect", &P::m_aspect);
    type.Field("m_startColor", &P::m_startColor);
    type.Field("m_palette", &P::m_palette);
    type.Field("m_rateOverTime", &P::m_rateOverTime);
    type.Field("m_bursts", &P::m_bursts);
    type.Field("m_shapeRadius", &P::m_shapeRadius);
    type.Field("m_shapeAngle", &P::m_shapeAngle);
    type.Field("m_shapeArc", &P::m_shapeArc);
    type.Field("m_gravity", &P::m_gravity);
    type.Field("m_drag", &P::m_drag);
    type.Field("m_sizeOverLifetime", &P::m_sizeOverLifetime);
    type.Field("m_colorOverLifetime", &P::m_colorOverLifetime);
    type.Field("m_shape", &P::m_shape);
    type.Field("m_flip", &P::m_flip);
    type.Field("m_seed", &P::m_seed);
}
