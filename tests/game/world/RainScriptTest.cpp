// The rain seen at each level: how many falling-rain and mist particles the shipped rain object keeps alive.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/world/RainScript.hpp"
#include "tests/game/world/WeatherFixture.hpp"

namespace busgame::test {
namespace {

class RainScriptTest : public WeatherFixture {};

TEST_F(RainScriptTest, EachLevelKeepsItsShareOfRainAndMistAliveAndAStopClearsThem) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({10, 2, 30});
    MakeDayNight();
    Step(2);
    RainGenerator* generator = tod->rainGenerator.get();
    RainScript* rain = generator->_rain.get();
    ASSERT_NE(rain, nullptr);
    engine::ParticleSystem* fall = rain->RainFallParticleSystem.get();
    engine::ParticleSystem* mist = rain->RainMistParticleSystem.get();
    ASSERT_NE(fall, nullptr);
    ASSERT_NE(mist, nullptr);
    struct Case {
        RainLevel level;
        float intensity;
        bool mistEmits;
    };
    const Case cases[] = {{RainLevel::RainLight, 0.55f, true}, {RainLevel::RainMedium, 0.75f, true},
                          {RainLevel::RainHeavy, 0.9f, true}};
    for (const Case& c : cases) {
        generator->rainDuration = 5.0f;
        generator->ChangeInstant(static_cast<int>(c.level));
        StepSeconds(6.0f);
        // Live particles settle at the rate times the lifetime: the cap times the intensity.
        const float fallExpected = static_cast<float>(fall->maxParticles) * c.intensity;
        EXPECT_NEAR(fall->particleCount(), fallExpected, fallExpected * 0.05f) << static_cast<int>(c.level);
        const float mistExpected = static_cast<float>(mist->maxParticles) * c.intensity * c.intensity;
        EXPECT_NEAR(mist->particleCount(), mistExpected, mistExpected * 0.1f + 2.0f) << static_cast<int>(c.level);
        EXPECT_TRUE(fall->gameObject().GetComponent<engine::ParticleSystemRenderer>()->enabled());
        // The emitter rides 25 m over the camera.
        EXPECT_NEAR(fall->transform().position().y, 27.0f, 0.01f);
        EXPECT_TRUE(rain->rainMaterial->IsKeywordEnabled("SOFTPARTICLES_OFF"));
        EXPECT_TRUE(rain->rainMistMaterial->IsKeywordEnabled("SOFTPARTICLES_ON"));
    }
    // The bus's camera modes are cameras of their own: the rain follows the one that draws.
    camera->GetComponent<engine::Camera>()->SetEnabled(false);
    auto* chase = engine::GameObject::Create("Chase Camera");
    chase->SetTag("MainCamera");
    chase->AddComponent<engine::Camera>();
    chase->transform().SetPosition({-40, 5, 90});
    Step(2);
    EXPECT_NEAR(fall->transform().position().x, -40.0f, 0.01f);
    EXPECT_NEAR(fall->transform().position().y, 30.0f, 0.01f);
    EXPECT_NEAR(mist->transform().position().y, 8.0f, 0.01f);

    // Below the mist threshold the mist emits nothing, while the rain still falls.
    rain->RainMistThreshold = 0.95f;
    generator->ChangeInstant(static_cast<int>(RainLevel::RainHeavy));
    StepSeconds(6.0f);
    EXPECT_EQ(mist->particleCount(), 0);
    EXPECT_GT(fall->particleCount(), 2000);

    generator->StopRain();
    Step(1);
    EXPECT_FALSE(rain->gameObject().activeInHierarchy());
    generator->ChangeInstant(static_cast<int>(RainLevel::RainLight));
    Step(1);
    EXPECT_LT(fall->particleCount(), 100) << "a new rain starts from no drops";
}

}  // namespace
}  // namespace busgame::test
