/*
 * Checks that the bus templates produce a machine whose parts are connected and which really
 * drives, and that the test road lists its points in order. Spawn registers and instantiates a bus
 * under a test name and remembers its machine. The driving test then works through input axes and
 * the engine key alone, and judges the result by the bus's position and speed.
 */
#include "content/templates/BusTemplates.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/DriveRoad.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "support/EngineFixture.hpp"

namespace {

class BusTemplatesTest : public busgame::test::EngineFixture {
protected:
    // The id is captured by value because the registry keeps the builder after this call. Every
    // call overwrites machine, so it belongs to the bus spawned last.
    engine::GameObject* Spawn(const std::string& busId) {
        engine::Resources::RegisterTemplate("Bus/Test" + busId,
                                            [busId](engine::GameObject& root) { BusTemplates::Build(root, busId); });
        engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/Test" + busId), nullptr);
        machine = bus->GetComponent<MachineController>();
        return bus;
    }

    MachineController* machine = nullptr;
};

TEST_F(BusTemplatesTest, EveryBusIsAWiredMachineWithItsPlayerCollider) {
    for (const char* id : {"JB-001", "JB-002"}) {
        SCOPED_TRACE(id);
        engine::GameObject* bus = Spawn(id);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(bus->tag(), "Player");
        EXPECT_EQ(bus->layer(), engine::LayerMask::NameToLayer("Player"));
        EXPECT_NE(bus->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(machine->vController && machine->vStandardInput && machine->vBodyPause && machine->vAudio &&
                    machine->vVisualEffects);
        // The link has to run both ways: the machine knows its input, and the input must point
        // back to this same machine.
        EXPECT_EQ(machine->vStandardInput->machineController.get(), machine);
        EXPECT_EQ(bus->GetComponent<engine::VehicleController>()->wheels.size(), 4u);
        EXPECT_EQ(machine->busSeries, BusTemplates::SeriesOf(id));
        // Equality ties the two together in both directions: a New series bus must have a fuel
        // indicator and any other series must not.
        EXPECT_EQ(static_cast<bool>(machine->vVisualEffects->fuelIndicator),
                  machine->busSeries == MachineController::Series::New);
        // Removed before the next id is spawned, so two buses never stand in the same place. From
        // here until the next Spawn, machine must not be used.
        engine::DestroyImmediate(bus);
    }
}

TEST_F(BusTemplatesTest, BusDrivesOffOnTheRoadOnceItsEngineRuns) {
    DriveRoad::Build();
    engine::GameObject* bus = Spawn("JB-002");
    StepSeconds(1.0f);
    const engine::Vector3 start = bus->transform().position();
    // The throttle is held from here on, through the engine start. First it must move nothing,
    // then the same input must drive the bus once the engine runs.
    keys().SetAxis("Fire2", 1.0f);
    StepSeconds(1.0f);
    EXPECT_LT(engine::Vector3::Distance(bus->transform().position(), start), 0.05f) << "engine off: no drive";

    keys().Tap(machine->turnEngineKey);
    // These six seconds cover both the start of the engine and the drive that follows.
    StepSeconds(6.0f);
    EXPECT_TRUE(machine->isEngineOn());
    EXPECT_GT(machine->vController->speed(), 2.0f);
    EXPECT_GT(bus->transform().position().z, start.z + 5.0f);
    EXPECT_NEAR(bus->transform().position().x, start.x, 0.5f) << "straight ahead";

    // The throttle is released before the brake is applied. The speed is compared without its
    // sign, so rolling backwards wouldn't pass as standing still.
    keys().SetAxis("Fire2", 0.0f);
    keys().SetAxis("Fire3", 1.0f);
    StepSeconds(5.0f);
    EXPECT_LT(std::fabs(machine->vController->speed()), 0.2f);
}

TEST_F(BusTemplatesTest, RoadPointsFollowTheLayoutInOrder) {
    // Points come from the built road, so there are none before Build; afterwards there is one for
    // each entry of the layout.
    EXPECT_TRUE(DriveRoad::Points().empty());
    DriveRoad::Build();
    const auto points = DriveRoad::Points();
    ASSERT_EQ(points.size(), DriveRoad::Layout().size());
    EXPECT_EQ(points.front().z, 0.0f);
    EXPECT_GT(points.back().z, points[points.size() - 2].z);
}

}  // namespace
