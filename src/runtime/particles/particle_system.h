#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/random.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"

namespace rt {

class DrawList;
class Texture;

// How each particle looks. Made in code, so an effect needs no art.
enum class ParticleShape { Square, SoftDot, Sparkle, Confetti };

// A number of particles emitted at once, `time` seconds into the system's run.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    RT_REFLECT(ParticleBurst);
};

// A small 2-D particle emitter. Particles live in world space (moving the emitter does not drag
// the living ones along), are simulated on the scaled frame clock and drawn as quads through a
// draw list. Ranges are picked uniformly per particle.
class ParticleSystem : public Behaviour {
public:
    RT_COMPONENT(ParticleSystem);

    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;      // degrees
        float angularSpeed;  // degrees per second
        Color color;         // the start colour
        float aspect;        // width over height
    };

    // Settings, set on the object.
    float m_duration = 1;  // seconds of emission per run
    bool m_looping = false;
    bool m_playOnEnable = false;
    bool m_useUnscaledTime = false;
    int m_maxParticles = 200;
    glm::vec2 m_startLifetime{1, 1};  // min, max seconds
    glm::vec2 m_startSpeed{1, 2};     // world units per second
    glm::vec2 m_startSize{0.2f, 0.2f};
    glm::vec2 m_startRotation{0, 0};  // degrees
    glm::vec2 m_angularSpeed{0, 0};
    glm::vec2 m_aspect{1, 1};
    Color m_startColor = Color::White();
    // Other colours picked at random per particle, besides the start colour (confetti).
    std::vector<Color> m_palette;
    float m_rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> m_bursts;
    float m_shapeRadius = 0;  // particles start within this radius
    float m_shapeAngle = 90;  // direction of emission, degrees from +x
    float m_shapeArc = 360;   // spread around the direction, degrees
    glm::vec2 m_gravity{0, 0};
    float m_drag = 0;  // share of the speed lost per second
    // Multipliers over a particle's life, keys evenly spaced from birth to death.
    std::vector<float> m_sizeOverLifetime;
    std::vector<Color> m_colorOverLifetime;
    ParticleShape m_shape = ParticleShape::SoftDot;
    // 0..1: how far a particle's width narrows as it turns, so flat pieces seem to flip.
    float m_flip = 0;
    int m_seed = 0;  // 0: drawn from the shared source

    ParticleSystem() = default;
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    float Duration() const { return m_duration; }
    const Color& StartColor() const { return m_startColor; }
    // Recolours particles emitted from now on; the palette gives way to the one colour.
    void SetStartColor(const Color& color);

    // Starts a run from its beginning (bursts again); a running system is left alone.
    void Play();
    // Stops emitting; living particles fade out on their own unless cleared.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    float RunTime() const { return m_time; }
    size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    // Advances the system by `seconds` (the frame does this on its own).
    void Simulate(float seconds);
    // Adds the living particles as world-space quads.
    void Draw(DrawList& list) const;
    // Every enabled system of the running engine, in the order they were enabled.
    static void DrawAll(DrawList& list);

    // The size and colour a particle shows now.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn();
    Random& Rng();
    const std::shared_ptr<Texture>& ShapeTexture() const;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0;
    float m_emitDebt = 0;
    size_t m_nextBurst = 0;
    std::unique_ptr<Random> m_random;
};

}  // namespace rt
