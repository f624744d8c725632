/*
 * Advances particles on the CPU and turns the live ones into one quad mesh per draw. Update hands
 * the frame time to Simulate, which ages and moves the live particles first and then adds new ones
 * through Emit, whose random draws advance seed_. When draws are collected, the renderer reads
 * that list from the ParticleSystem on its own object and refills mesh_ with camera-facing quads.
 * Positions are in world space throughout.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;
}

void ParticleSystem::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() { playing_ = true; }

// Dropping pending_ as well means a later Play starts from a whole interval, not from a fraction
// left by the earlier run.
void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0.0f;
    particles_.clear();
}

float ParticleSystem::Next01() {
    // xorshift32: cheap, and apart from the game's seeded generator.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and at most
    // 16777215/16777216, never 1. The state must stay nonzero, since xorshift maps zero to itself;
    // the nonzero initial seed ensures that.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

ParticleSystem::Particle ParticleSystem::Emit() {
    const Transform& t = transform();
    Particle p;
    const float a = Next01() * 2.0f * kPi;
    // The square root spreads points evenly over a disc: half the radius encloses a quarter of the
    // area, and a draw of 0.25 gives r = 0.5.
    const float r = std::sqrt(Next01());
    switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
            const Vector3 offset = t.right() * (std::cos(a) * r * shape.radius) + t.forward() * (std::sin(a) * r * shape.radius);
            p.position = t.position() + offset;
            const float spread = std::tan(shape.angle * kPi / 180.0f);
            // The outward tilt grows with r, so the axis falls straight and the rim leans by the
            // full angle. At 25 degrees spread is about 0.466, and at r = 0.5 the lean is about 13
            // degrees. Normalizing before scaling keeps the speed at startSpeed whatever the tilt.
            p.velocity = (t.up() * -1.0f + offset.normalized() * (spread * r)).normalized() * startSpeed;
            break;
        }
        case ParticleSystemShapeType::Box: {
            const Vector3 local{(Next01() - 0.5f) * shape.scale.x, (Next01() - 0.5f) * shape.scale.y,
                                (Next01() - 0.5f) * shape.scale.z};
            p.position = t.position() + t.TransformDirection(local);
            p.velocity = t.up() * -startSpeed;
            break;
        }
        case ParticleSystemShapeType::Hemisphere: {
            const float up = Next01();
            // Completes dir to unit length: up = 0.6 gives flat = 0.8. Drawing the height
            // uniformly spreads directions evenly over the hemisphere.
            const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
            const Vector3 dir{std::cos(a) * flat, up, std::sin(a) * flat};
            p.position = t.position() + dir * (shape.radius * r);
            // Mist hangs: it drifts outwards slowly instead of falling.
            p.velocity = dir * (startSpeed * 0.1f);
            break;
        }
    }
    return p;
}

void ParticleSystem::Simulate(float dt) {
    // A zero step leaves lastEmitter_ alone too, so emitter movement during a pause is carried
    // over by the next real step.
    if (dt <= 0.0f) return;
    const Vector3 emitter = transform().position();
    // The first step has no earlier emitter position to compare with, so nothing is carried. Only
    // the emitter's translation is followed, not its rotation.
    const Vector3 carried = simulateInLocalSpace && hasLastEmitter_ ? emitter - lastEmitter_ : Vector3::zero();
    lastEmitter_ = emitter;
    hasLastEmitter_ = true;
    // Read afresh on each step, so changing startLifetime also shortens or extends the life of
    // particles already born.
    const float life = std::max(startLifetime, 1e-3f);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        p.position += p.velocity * dt + carried;
        return p.age >= life;
    });
    // Switching emission off stops births only; the particles alive have already been aged and
    // moved above.
    if (!playing_ || !emission.enabled) return;
    // At 10 a second and 0.016 s steps this gains 0.16 a step, so the seventh step reaches 1.12,
    // emits one particle and keeps 0.12.
    pending_ += std::max(0.0f, emission.rateOverTime) * dt;
    const int room = std::max(0, maxParticles - particleCount());
    const int count = std::min(room, static_cast<int>(pending_));
    // Subtracts all whole particles due, not just the count emitted, so births refused by the cap
    // are dropped rather than saved for a burst. With 3.4 pending and room for one, one is born
    // and 0.4 remains.
    pending_ -= static_cast<float>(static_cast<int>(pending_));
    particles_.reserve(particles_.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) particles_.push_back(Emit());
}

// --- drawing ------------------------------------------------------------------------------------------

ParticleSystemRenderer::ParticleSystemRenderer() : mesh_(std::make_shared<Mesh>()) { mesh_->name = "Particles"; }

Bounds ParticleSystemRenderer::localBounds() const {
    const auto* system = gameObject().GetComponent<ParticleSystem>();
    if (system == nullptr || system->particles().empty()) return {};
    // Seeded with the first particle, because growing a default box would pull in a point where no
    // particle is.
    Bounds b(system->particles().front().position, Vector3::zero());
    for (const auto& p : system->particles()) b.Encapsulate(p.position);
    return b;
}

void ParticleSystemRenderer::CollectDraws(DrawCollector& collector) {
    const auto* system = gameObject().GetComponent<ParticleSystem>();
    if (system == nullptr || system->particles().empty()) return;
    if (sharedMaterials().empty()) SetSharedMaterial(Material::FromShaderName("Sprites/Default"));
    const Material* material = sharedMaterial().get();
    if (material == nullptr || material->shader() == nullptr) {
        ReportFault("ParticleSystemRenderer has no usable material");
        return;
    }
    const auto& particles = system->particles();
    std::vector<Vector3> v;
    std::vector<Color> colors;
    std::vector<int> tris;
    v.reserve(particles.size() * 4);
    tris.reserve(particles.size() * 6);
    for (const auto& p : particles) {
        const float speed = p.velocity.magnitude();
        // With the default scale, speed 5 gives a streak 0.25 long, while speed 0.5 would give
        // 0.025 and is raised to minLength. Near zero speed there is no usable direction, so the
        // streak stands upright.
        const Vector3 along = speed > 1e-4f ? p.velocity * (std::max(minLength, speed * lengthScale) / speed)
                                            : Vector3{0, minLength, 0};
        const Vector3 head = p.position, tail = p.position - along;
        // Perpendicular to both the streak and the line to the camera, which turns the quad's flat
        // side to the viewer. A streak pointing straight at the camera makes this near zero, hence
        // the fixed x fallback.
        Vector3 side = Vector3::Cross(along, collector.cameraPosition - head);
        const float sideLength = side.magnitude();
        side = sideLength > 1e-6f ? side * (width * 0.5f / sideLength) : Vector3{width * 0.5f, 0, 0};
        const int b = static_cast<int>(v.size());
        v.insert(v.end(), {tail - side, tail + side, head - side, head + side});
        colors.insert(colors.end(), {color, color, color, color});
        tris.insert(tris.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
    // The old triangles must go first: SetVertices refuses a count they point past, as when ten
    // particles (indices up to 39) drop to four (16 vertices). The new triangles go in last
    // because they are checked against the vertices.
    mesh_->Clear();
    mesh_->SetVertices(std::move(v));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(tris));
    // Draw items hold raw pointers, so the collector shares ownership of the mesh and materials
    // behind them.
    collector.keepAlive.push_back(mesh_);
    for (const auto& m : sharedMaterials()) collector.keepAlive.push_back(m);
    // The streaks are built in world space already.
    collector.frame->items.push_back({mesh_.get(), 0, material, nullptr, Matrix4x4::identity()});
}

}  // namespace engine
