/*
 * Checks how the steering sensitivity and the engine's sound and speed set up a touch steering
 * wheel. The fixture wires a game controller, a bus with its audio and a touch rig with one wheel,
 * then runs a frame so the steering component can configure that wheel. The tests change the
 * sensitivity or the audio and read the results from the wheel and from the rig's horizontal axis.
 */
#include "game/bus/SteeringController.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/input/TouchSteeringWheel.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/core/GameController.hpp"
#include "support/EngineFixture.hpp"

namespace {

class SteeringControllerTest : public busgame::test::EngineFixture {
protected:
    SteeringControllerTest() {
        auto* holder = engine::GameObject::Create("GameController");
        game = holder->AddComponent<GameController>();
        bus = engine::GameObject::Create("Bus");
        audio = bus->AddComponent<ZORVEKVehicleAudio>();
        // The bus is assigned before the first Step, so it is in place when the steering component
        // runs its first frame.
        game->playerBus = bus;
        auto* rigObject = engine::GameObject::Create("TouchRig");
        rig = rigObject->AddComponent<engine::TouchInputRig>();
        wheel = &rig->rig.AddSteeringWheel("SteeringWheel");
        steering = rigObject->AddComponent<SteeringController>();
        steering->defaultMaxReturnTime = 400.0f;
        Step();
    }
    // Looks the axis up on each call, so a check sees the scale as it is at that moment.
    float AxisScale() { return rig->rig.GetAxisConfig("Horizontal")->scale; }

    GameController* game = nullptr;
    engine::GameObject* bus = nullptr;
    ZORVEKVehicleAudio* audio = nullptr;
    engine::TouchInputRig* rig = nullptr;
    engine::TouchSteeringWheel* wheel = nullptr;
    SteeringController* steering = nullptr;
};

TEST_F(SteeringControllerTest, SensitivitySetsTheScaleAndItsDriftWithTheWheel) {
    EXPECT_TRUE(wheel->limitTurnSpeed);
    EXPECT_EQ(wheel->maxTurnAngle, steering->defaultMaxTurnAngle);
    struct Case {
        float sensitivity;
        float scale, step;
    };
    // A sensitivity of 50 is neutral: scale 1 and no drift. Above it the scale starts high and
    // falls as the wheel turns, below it the scale starts low and rises.
    for (const Case& c : {Case{50, 1.0f, 0.0f}, Case{100, 1.7f, -0.7f / 12.0f}, Case{0, 0.3f, 0.7f / 7.0f}}) {
        SCOPED_TRACE(c.sensitivity);
        // A steer name that matches nothing does not stop the sensitivity from being applied.
        steering->ApplySteerChanges(c.sensitivity, "no such steer");
        EXPECT_NEAR(steering->playerScale(), c.scale, 1e-5f);
        EXPECT_NEAR(steering->scaleStep(), c.step, 1e-5f);
        EXPECT_NEAR(AxisScale(), c.scale, 1e-5f) << "set at once";
        wheel->Hold(wheel->maxTurnAngle * 0.5f);
        // The wheel's turn speed is limited, so it gets time to arrive at half deflection.
        StepSeconds(3.0f);
        EXPECT_NEAR(wheel->GetValue(), 0.5f, 1e-3f);
        // Half deflection counts as five steps. For sensitivity 100 that is 1.7 - 5 * 0.7 / 12,
        // about 1.41; for 0 it is 0.3 + 5 * 0.1 = 0.8.
        EXPECT_NEAR(AxisScale(), c.scale + c.step * 5.0f, 1e-3f) << "drifts with the wheel's deflection";
        wheel->Release();
        // Lets the released wheel turn back before the next case checks its scale at the start.
        StepSeconds(1.0f);
    }
}

TEST_F(SteeringControllerTest, TheWheelSpringsBackFasterWithTheEngine) {
    steering->ApplySteerChanges(50, "");
    Step();
    EXPECT_NEAR(wheel->maxReturnTime, 0.4f, 1e-5f) << "engine sound off";
    auto* engineLoop = engine::GameObject::Create("EngineLoop", &bus->transform())->AddComponent<engine::AudioSource>();
    audio->engine.audioSource = engine::Ref<engine::AudioSource>(engineLoop);  // enabled: the engine sounds
    audio->m_engineRpm = 800.0f;
    // The return time is worked out again in a frame, so the new engine speed shows only after
    // this Step.
    Step();
    EXPECT_NEAR(wheel->maxReturnTime, 1.25f, 1e-5f);
}

}  // namespace
