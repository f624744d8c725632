// Particle systems: emission at a rate up to a particle cap, an emitter shape, and the renderer that draws them as streaks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

enum class ParticleSystemShapeType { Cone, Box, Hemisphere };

/// Simulates its particles in world space every frame while playing. Emission adds `rateOverTime`
/// particles a second (fractions carry over) while `emission.enabled`, never above `maxParticles`;
/// each lives `startLifetime` seconds, falling from its birth point at `startSpeed` along the
/// emitter's down axis (cone and box) or drifting slowly (hemisphere). Its own generator draws the
/// birth points, so particles never disturb the game's seeded draws.
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
    };
    struct ShapeModule {
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        /// Cone and hemisphere radius; the cone's opening angle in degrees widens it along the fall.
        float radius = 1.0f;
        float angle = 25.0f;
        /// Box size (x, y, z) around the emitter.
        Vector3 scale{1, 1, 1};
    };

    int maxParticles = 1000;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    bool playOnAwake = true;
    /// Local: live particles move with the emitter (rain round a moving camera stays round it);
    /// world: they stay where they were born.
    bool simulateInLocalSpace = true;
    EmissionModule emission;
    ShapeModule shape;

    void Start() override;
    void Update() override;
    /// A system switched off loses the particles it had.
    void OnDisable() override { Stop(); }

    void Play();
    /// Stops emitting and clears the particles alive.
    void Stop();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances the system by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

private:
    bool playing_ = false;
    bool started_ = false;
    float pending_ = 0.0f;
    Vector3 lastEmitter_;
    bool hasLastEmitter_ = false;
    std::uint32_t seed_ = 0x9e3779b9u;
    std::vector<Particle> particles_;
    float Next01();
    Particle Emit();
};

/// Draws its object's particle system: each particle a thin camera-facing streak of `lengthScale`
/// times its velocity (at least `minLength`) and `width` wide, in `color`, in one mesh per frame.
class ParticleSystemRenderer : public Renderer {
public:
    float width = 0.03f;
    float lengthScale = 0.05f;
    float minLength = 0.1f;
    Color color{0.8f, 0.85f, 0.9f, 0.6f};

    ParticleSystemRenderer();
    Bounds localBounds() const override;
    void CollectDraws(DrawCollector& collector) override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
