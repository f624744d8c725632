// The engine and gearboxes of a mod vehicle as a driver meets them: the starter, gears by speed or by
// key, the engine speed the gauge and the sound follow, and the top speed each gear allows.
#include "game/garage/mod/VehicleEngine.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/KeyCode.hpp"
#include "game/garage/mod/TransformAnimator.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// A coach with an engine and both gearboxes as child objects. The body is moved by hand, so speeds
// are exact and do not depend on any driving force.
class VehicleEngineTest : public busgame::test::EngineFixture {
protected:
    VehicleEngineTest() {
        root = GameObject::Create("Coach");
        vehicle = root->AddComponent<ZVKVehicle>();
        controller = root->AddComponent<VehicleController>();
        controller->SetEnabled(false);  // only its limits are read here; nothing drives the body
        vehicle->controller = controller;
        engine = Part<VehicleEngine>("Engine");
        automatic = Part<VehicleTransmission>("AutoTransmission");
        manual = Part<VehicleTransmission>("ManualTransmission");
        manual->automatic = false;
        // Only one gearbox works at a time. The manual one starts disabled, and the test of the
        // keys swaps the two before it starts the engine.
        manual->SetEnabled(false);
        vehicle->engine = engine;
        vehicle->autoTransmission = automatic;
        vehicle->manualTransmission = manual;
        for (VehicleTransmission* t : {automatic, manual}) {
            t->gears = std::vector<VehicleTransmission::Gear>(3);
            const float shifts[] = {20, 40, 60};
            for (int i = 0; i < 3; ++i) {
                // The ratios are 3, 2 and 1, with changes up at 20, 40 and 60 km/h. The expected
                // engine speeds, top speeds and drive force below are worked out from these
                // numbers.
                t->gears[i].ratio = 3.0f - static_cast<float>(i);
                t->gears[i].shiftNextSpeed = shifts[i];
            }
        }
    }

    template <class T>
    T* Part(const char* name) {
        auto* part = GameObject::Create(name, &root->transform())->AddComponent<T>();
        part->vehicle = vehicle;
        return part;
    }

    void StartEngine() {
        engine->isEgnitionOn = true;
        // Longer than the starter turns, which the first test puts between about 0.57 and 0.67 s.
        // A failed ASSERT here leaves only this helper; the test that called it goes on.
        StepSeconds(0.8f);
        ASSERT_TRUE(engine->isEngineRunning());
    }

    /// Moves the coach straight ahead at `kmh` for `seconds`.
    void Drive(float kmh, float seconds) {
        // The 0.5 rounds to the nearest number of frames, so that Drive(30, kDt) makes exactly
        // one. At 36 km/h the coach moves 10 m/s times kDt in each.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            root->transform().SetPosition(root->transform().position() + Vector3{0, 0, kmh / 3.6f * kDt});
            Step();
        }
    }

    GameObject* root = nullptr;
    ZVKVehicle* vehicle = nullptr;
    VehicleController* controller = nullptr;
    VehicleEngine* engine = nullptr;
    VehicleTransmission* automatic = nullptr;
    VehicleTransmission* manual = nullptr;
};

// One frame and 0.55 s are still cranking, 0.1 s more and the engine runs. Switching off must also
// end a start under way, so the last wait is longer than a whole start needs.
TEST_F(VehicleEngineTest, TheStarterTurnsForAMomentBeforeTheEngineRunsAndOffStopsIt) {
    engine->isEgnitionOn = true;
    Step();
    ASSERT_TRUE(engine->isStarterRunning());
    StepSeconds(0.55f);
    EXPECT_FALSE(engine->isEngineRunning()) << "still cranking";
    StepSeconds(0.1f);
    EXPECT_TRUE(engine->isEngineRunning());
    EXPECT_FALSE(engine->isStarterRunning());

    engine->isEgnitionOn = false;
    Step(2);
    EXPECT_FALSE(engine->isEngineRunning());
    engine->isEgnitionOn = true;
    Step(2);
    EXPECT_TRUE(engine->isStarterRunning()) << "the starter turns again";
    engine->isEgnitionOn = false;
    StepSeconds(1.0f);
    EXPECT_FALSE(engine->isEngineRunning()) << "switched off while cranking: it never starts";
}

// The cases build on one another: the coach is not reset, and each speed starts from the gear of
// the one before. Half a second leaves time for the 0.2 s of shifting.
TEST_F(VehicleEngineTest, TheAutomaticGearboxChangesUpAsTheCoachGathersSpeed) {
    StartEngine();
    struct Case {
        float kmh;
        const char* gear;
        float rpm;
        float topSpeed;  // m/s the controller allows
    };
    // Within a gear the engine speed is 1400 times the speed over the gear's shift speed: 30 km/h
    // in second gives 1400 * 30 / 40 = 1050. The top speed is 1.2 times the shift speed in m/s,
    // about 6.67 for first. Standing in neutral gives 600 and first gear's limit; third has no
    // gear above it, so at 70 the engine just turns faster, at about 1633.
    for (const Case c : {Case{0, "N", 600, 20 / 3.6f * 1.2f}, Case{10, "1", 1400 * 10 / 20.0f, 20 / 3.6f * 1.2f},
                         Case{30, "2", 1400 * 30 / 40.0f, 40 / 3.6f * 1.2f}, Case{50, "3", 1400 * 50 / 60.0f, 60 / 3.6f * 1.2f},
                         Case{70, "3", 1400 * 70 / 60.0f, 60 / 3.6f * 1.2f}}) {
        Drive(c.kmh, 0.5f);
        EXPECT_EQ(engine->currentGearName, c.gear) << c.kmh << " km/h";
        EXPECT_NEAR(engine->speed, c.kmh, 0.5f);
        EXPECT_NEAR(engine->RPM, c.rpm, 15.0f) << c.kmh << " km/h";
        EXPECT_NEAR(controller->maxSpeedForward, c.topSpeed, 0.01f) << c.kmh << " km/h";
    }
    EXPECT_FLOAT_EQ(controller->maxDriveForce, engine->force * 1.0f) << "third gear's ratio";
}

TEST_F(VehicleEngineTest, AChangeOfGearIsAShortShiftAndAStoppedEngineDrivesNothing) {
    StartEngine();
    Drive(10, 0.5f);
    ASSERT_FALSE(automatic->isShifting());
    int shiftingFrames = 0;
    for (int i = 0; i < 30; ++i) {
        // One frame at a time, so that the frames spent shifting can be counted: 0.2 s are 12
        // frames of 1/60 s. The 30 frames are half a second, enough for the shift to end.
        Drive(30, kDt);
        if (automatic->isShifting()) ++shiftingFrames;
    }
    EXPECT_EQ(engine->currentGearName, "2");
    EXPECT_NEAR(shiftingFrames, 12, 1) << "0.2 s of shifting into second";
    EXPECT_FALSE(automatic->isShifting());
    engine->isEgnitionOn = false;
    Drive(30, 0.2f);
    // The coach still rolls at 30 km/h; it is the stopped engine that takes the force away.
    EXPECT_EQ(controller->maxDriveForce, 0.0f);
}

TEST_F(VehicleEngineTest, TheManualGearboxTakesGearsByKeyWithinItsRange) {
    automatic->SetEnabled(false);
    manual->SetEnabled(true);
    StartEngine();
    struct Press {
        KeyCode key;
        const char* gear;
    };
    // E goes up and Q goes down, except that Q in neutral gives first gear. The second E in third
    // changes nothing, as there is no higher gear.
    for (const Press p : {Press{KeyCode::Q, "1"}, Press{KeyCode::E, "2"}, Press{KeyCode::E, "3"}, Press{KeyCode::E, "3"},
                          Press{KeyCode::Q, "2"}}) {
        keys().Tap(p.key);
        Step(2);
        EXPECT_EQ(engine->currentGearName, p.gear);
    }
}

TEST_F(VehicleEngineTest, TheNeedlesFollowSpeedAndEngineSpeed) {
    auto* speedo = GameObject::Create("Needle_Speed", &root->transform())->AddComponent<TransformAnimator>();
    auto* rev = GameObject::Create("Needle_RPM", &root->transform())->AddComponent<TransformAnimator>();
    auto* fuel = GameObject::Create("Needle_Fuel", &root->transform())->AddComponent<TransformAnimator>();
    // Ties each animator to the value its needle shows. The test reads that value from the
    // animator and not from the turn of the needle, so the needles need no shifts.
    engine->RegisterArrow(*speedo, VehiclePart::PartType::Arrow_Speed);
    engine->RegisterArrow(*rev, VehiclePart::PartType::Arrow_RPM);
    engine->RegisterArrow(*fuel, VehiclePart::PartType::Arrow_Fuel);
    StartEngine();
    Drive(60, 0.5f);
    EXPECT_NEAR(speedo->GetDeltaFunc(), 0.5f, 0.01f) << "60 of 120 km/h";
    // 60 km/h is third gear's shift speed, so the engine turns at 1400, which is 0.56 of a scale
    // of 2500.
    EXPECT_NEAR(rev->GetDeltaFunc(), 1400.0f / 2500.0f, 0.01f) << "third gear at its shift speed";
    EXPECT_EQ(fuel->GetDeltaFunc(), 0.5f);
    // 200 of 120 km/h would be about 1.67, past the end of the scale, so the value has to be held
    // at 1.
    Drive(200, 0.5f);
    EXPECT_EQ(speedo->GetDeltaFunc(), 1.0f) << "the speed needle stops at full scale";
}

}  // namespace
