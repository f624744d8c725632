// Particle systems: how many particles live at a rate, a cap and a lifetime, and the streaks they draw.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSceneFixture.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public busgame::test::RenderSceneFixture {
protected:
    // Builds an emitter with its streak renderer on one object. It is not started, and rate, cap
    // and lifetime are left alone, so each test sets what it needs and then calls Play.
    ParticleSystem* MakeRain(Vector3 at) {
        GameObject* object = GameObject::Create("Rain");
        object->transform().SetPosition(at);
        auto* system = object->AddComponent<ParticleSystem>();
        auto* renderer = object->AddComponent<ParticleSystemRenderer>();
        renderer->color = {1, 1, 1, 1};
        renderer->width = 0.05f;
        system->shape.shapeType = ParticleSystemShapeType::Box;
        system->shape.scale = {4, 0.1f, 0.1f};
        system->startSpeed = 2.0f;
        return system;
    }
    static int NonBackground(const Texture2D& shot) {
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.GetPixel(x, y);
                // White streaks pass both limits; the blue background and a black box fail them,
                // so neither is counted.
                if (c.r > 0.3f && c.g > 0.3f) ++count;
            }
        }
        return count;
    }
};

TEST_F(ParticleSystemTest, LiveParticlesFollowRateCapLifetimeAndEmission) {
    struct Case {
        const char* what;
        float rate;
        int cap;
        float lifetime;
        bool emitting;
        float seconds;
        int expected;
    };
    // The expected count is the smallest of rate * seconds, rate * lifetime and the cap: 100 * 2 =
    // 200, then 100 * 0.5 = 50, then 1000 * 2 = 2000 held at 120.
    const Case cases[] = {
        {"rate times time while younger than the lifetime", 100.0f, 1000, 5.0f, true, 2.0f, 200},
        {"the lifetime bounds the live count", 100.0f, 1000, 0.5f, true, 2.0f, 50},
        {"the cap bounds it", 1000.0f, 120, 5.0f, true, 2.0f, 120},
        {"emission off emits nothing", 100.0f, 1000, 5.0f, false, 2.0f, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem* system = MakeRain({0, 0, 0});
        system->emission.rateOverTime = c.rate;
        system->maxParticles = c.cap;
        system->startLifetime = c.lifetime;
        system->emission.enabled = c.emitting;
        system->Play();
        // The time is split into 100 steps of 0.02 seconds, so particles are born and expire along
        // the way. The tolerance of 2 absorbs rounding at the step edges.
        for (int i = 0; i < 100; ++i) system->Simulate(c.seconds / 100.0f);
        EXPECT_NEAR(system->particleCount(), c.expected, 2) << c.what;
        system->Stop();
        // Stop removes the living particles at once and does not wait for them to expire.
        EXPECT_EQ(system->particleCount(), 0) << c.what;
        EXPECT_FALSE(system->isPlaying());
        system->Simulate(1.0f);
        EXPECT_EQ(system->particleCount(), 0) << c.what << ": a stopped system emits nothing";
    }
}

TEST_F(ParticleSystemTest, StreaksAreDrawnWhileItRainsAndGoWithTheRenderer) {
    AddBox({0, -3, 8}, "Unlit/Color", Color::black());
    ParticleSystem* system = MakeRain({0, 1.5f, 5});
    const int dry = NonBackground(*Snapshot(96, 96, "dry"));
    EXPECT_EQ(dry, 0);
    system->emission.rateOverTime = 400.0f;
    system->Play();
    // Half a second at 400 per second gives about 200 births, well above the 100 required next.
    for (int i = 0; i < 30; ++i) system->Simulate(1.0f / 60.0f);
    ASSERT_GT(system->particleCount(), 100);
    const int wet = NonBackground(*Snapshot(96, 96, "rain-streaks"));
    EXPECT_GT(wet, 60) << "a rain frame shows its streaks";
    // The particles are still alive here, so a count of zero shows that drawing depends on the
    // renderer alone.
    system->gameObject().GetComponent<ParticleSystemRenderer>()->SetEnabled(false);
    EXPECT_EQ(NonBackground(*Snapshot(96, 96)), 0);
}

}  // namespace

namespace {

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheirEmitterAndWorldOnesStay) {
    for (const bool local : {true, false}) {
        ParticleSystem* system = MakeRain({0, 0, 0});
        system->simulateInLocalSpace = local;
        // Without speed, a particle can change its place only by following the emitter.
        system->startSpeed = 0.0f;
        system->emission.rateOverTime = 60.0f;
        system->Play();
        system->Simulate(0.5f);
        ASSERT_GT(system->particleCount(), 0);
        // Emission ends before the move, since a particle born at the new place would sit at z 20
        // in the world case as well. The emitter is 0.1 deep, so births lie within 0.05 of its
        // centre, inside the tolerance.
        system->emission.enabled = false;
        system->transform().SetPosition({0, 0, 20});
        system->Simulate(0.01f);
        for (const auto& p : system->particles()) EXPECT_NEAR(p.position.z, local ? 20.0f : 0.0f, 0.1f) << local;
    }
}

}  // namespace
