// A mod vehicle assembled from the sample coach and a vehicle data description: its parts typed and
// loaded by name, made drivable only when it has a collider and wheels, and driven up through its gears.
#include "game/garage/mod/ZVKVehicle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/scenes/DriveRoad.hpp"
#include "content/templates/ModCoachModel.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "game/garage/mod/VehicleData.hpp"
#include "game/garage/mod/VehicleEngine.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using PartType = VehiclePart::PartType;

namespace {

// Assemble and CoachData divide the work: one builds the object tree, the other the data that
// types and configures it. Tests differ in the data passed and in whether they go on to
// ConstructVehicle.
class ZVKVehicleTest : public busgame::test::EngineFixture {
protected:
    // The coach template has to be registered before Assemble loads it by name.
    ZVKVehicleTest() { ModCoachModel::Register(); }

    /// The vehicle root as a template would carry it: body, controller, gearboxes, engine, doors and
    /// the wheel every wheel part copies; the coach model under it.
    ZVKVehicle* Assemble(const VehicleData& data) {
        // Children go under this root in two groups: the template's own parts directly below it,
        // and the coach model as one subtree. The model is typed by name, while field loading
        // covers the whole root.
        auto* root = GameObject::Create("ModCoach");
        root->transform().SetPosition({0, 0.6f, 0});
        auto* body = root->AddComponent<Rigidbody>();
        body->SetMass(12000.0f);
        auto* vehicle = root->AddComponent<ZVKVehicle>();
        vehicle->rigidBody = body;
        auto* controller = root->AddComponent<VehicleController>();
        controller->maxDriveForce = 40000.0f;
        vehicle->controller = controller;
        auto* source = GameObject::Create("WheelSource", &root->transform());
        auto* wheel = source->AddComponent<WheelCollider>();
        wheel->suspensionSpring = 400000.0f;
        wheel->suspensionDamper = 40000.0f;
        // The source wheel is there to be copied, so it is inactive and does not act as a fifth
        // wheel under the body.
        source->SetActive(false);
        vehicle->wheelSource = source;
        // Creates a named child with one component. The pointer argument carries just a type:
        // callers pass a null pointer cast to it, and it is not dereferenced. The child's name
        // matters, because LoadPartsFields finds a part's data by it.
        auto part = [&](const char* name, auto* type) {
            return GameObject::Create(name, &root->transform())->AddComponent<std::remove_pointer_t<decltype(type)>>();
        };
        vehicle->engine = part("Engine", static_cast<VehicleEngine*>(nullptr));
        vehicle->autoTransmission = part("AutoTransmission", static_cast<VehicleTransmission*>(nullptr));
        vehicle->manualTransmission = part("ManualTransmission", static_cast<VehicleTransmission*>(nullptr));
        // Both gearboxes are the same component type; this flag is what sets the manual one apart.
        vehicle->manualTransmission->automatic = false;
        GameObject* model = Instantiate(Resources::LoadTemplate(ModCoachModel::kTemplate), &root->transform());
        model->SetName("Model");
        vehicle->model = model;
        // The order matters: this creates the typed parts on the model, the next call points them
        // back to the vehicle, and the last fills their fields from the data. Loading fields first
        // would find no parts on the model.
        ZVKVehicle::FillVehicleParts(*model, data);
        vehicle->AssignThisVehicleToItParts();
        // Starts at the root and not at the model, because the gearbox configured by the data sits
        // beside the model.
        ZVKVehicle::LoadPartsFields(*root, data);
        return vehicle;
    }

    /// The coach's collider, wheels and doors by name; the gearbox's gears and the wheel radius set as a
    /// data file sets them, from groups collected off configured parts.
    static VehicleData CoachData(bool withWheels) {
        VehicleData data;
        // Makes the name tables, which are held by pointer and are dereferenced by each emplace
        // that follows.
        data.PrepareArrays();
        data.partTypes->emplace("BodyCollider", PartType::Collider);
        // Just the type entries depend on the flag; the wheels' field groups are added either way.
        // Without a type the objects do not become wheels, however complete their fields are.
        if (withWheels) {
            for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) data.partTypes->emplace(name, PartType::Wheel);
        }
        data.partTypes->emplace("Door_F", PartType::Door_Front);
        // A temporary object that carries configured parts, so their fields can be collected as a
        // data file would hold them. The front wheel steers, the rear one drives, and both have a
        // radius of 0.52.
        GameObject* scratch = GameObject::Create("Scratch");
        auto* front = scratch->AddComponent<WheelVehiclePart>();
        front->partType = PartType::Wheel;
        front->radius = 0.52f;
        front->steer = true;
        auto* rear = scratch->AddComponent<WheelVehiclePart>();
        rear->partType = PartType::Wheel;
        rear->radius = 0.52f;
        rear->drive = true;
        auto* gearbox = scratch->AddComponent<VehicleTransmission>();
        gearbox->gears = std::vector<VehicleTransmission::Gear>(3);
        const float shifts[] = {12, 25, 45};
        // Gives ratios of 2.5, 1.9 and 1.3 for the three gears, with upward changes at speeds 12,
        // 25 and 45.
        for (int i = 0; i < 3; ++i) {
            gearbox->gears[i].ratio = 2.5f - 0.6f * static_cast<float>(i);
            gearbox->gears[i].shiftNextSpeed = shifts[i];
        }
        // Each call makes a new group, so two wheels with equal values still do not share one.
        auto collect = [](EditableObject& o) {
            auto group = std::make_shared<EditableFieldGroup>();
            group->AddObjectFields(o);
            return group;
        };
        // Collected groups carry the scratch parts' own types; the name table types the coach's parts.
        for (const char* name : {"Wheel_FL", "Wheel_FR"}) data.parts->emplace(name, collect(*front));
        for (const char* name : {"Wheel_RL", "Wheel_RR"}) data.parts->emplace(name, collect(*rear));
        data.parts->emplace("AutoTransmission", collect(*gearbox));
        // The groups have to stay usable after this, as Assemble reads them when the scratch parts
        // are gone.
        DestroyImmediate(scratch);
        return data;
    }
};

// Typing and loading are separate steps keyed by the same object names, and this checks both on
// one wheel, then each by itself: a mirror without a type and a gearbox without a type entry.
TEST_F(ZVKVehicleTest, PartsAreTypedAndLoadedByTheirObjectsNames) {
    ZVKVehicle* vehicle = Assemble(CoachData(true));
    auto* wheel = vehicle->model->transform().Find("Wheel_FL")->gameObject().GetComponent<WheelVehiclePart>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->partType, PartType::Wheel);
    EXPECT_FLOAT_EQ(wheel->radius, 0.52f);
    EXPECT_TRUE(wheel->steer);
    auto* mirror = vehicle->model->transform().Find("Mirror_L")->gameObject().GetComponent<VehiclePart>();
    EXPECT_EQ(mirror->partType, PartType::NotUsed) << "a name the data does not type";
    // An object that the data does not type still has a part, and that part is linked to the
    // vehicle like the rest.
    EXPECT_EQ(mirror->vehicle.get(), vehicle);
    // AutoTransmission appears in the data's field groups but not in its type table, so the three
    // gears can have come just from loading by name.
    EXPECT_EQ(vehicle->autoTransmission->gears.size(), 3u) << "the template's part loaded by its name";
}

// Builds a complete vehicle first as the contrast. It ends up dynamic, with four wheels handed to
// its controller and the automatic gearbox chosen over the manual one. The second has the same
// collider but no typed wheels, so it must be left standing and undriveable.
TEST_F(ZVKVehicleTest, WithoutWheelsTheVehicleStaysKinematicWithItsControllerOff) {
    ZVKVehicle* complete = Assemble(CoachData(true));
    complete->ConstructVehicle();
    EXPECT_TRUE(complete->isComplete());
    EXPECT_FALSE(complete->rigidBody->isKinematic());
    EXPECT_TRUE(complete->controller->enabled());
    EXPECT_EQ(complete->controller->wheels.size(), 4u);
    EXPECT_TRUE(complete->autoTransmission->enabled());
    EXPECT_FALSE(complete->manualTransmission->enabled());

    ZVKVehicle* wheelless = Assemble(CoachData(false));
    wheelless->ConstructVehicle();
    EXPECT_FALSE(wheelless->isComplete());
    EXPECT_TRUE(wheelless->rigidBody->isKinematic());
    EXPECT_FALSE(wheelless->controller->enabled());
}

TEST_F(ZVKVehicleTest, DrivenForwardTheCoachChangesUpThroughItsGears) {
    // The road has to be there before the coach, which starts 0.6 m up and settles on it while the
    // engine starts.
    DriveRoad::Build();
    ZVKVehicle* vehicle = Assemble(CoachData(true));
    vehicle->ConstructVehicle();
    ASSERT_TRUE(vehicle->isComplete());
    // Ignition alone does not mean a running engine; the second that follows gives it time to
    // start, and it idles in neutral until there is throttle.
    vehicle->engine->isEgnitionOn = true;
    StepSeconds(1.0f);
    ASSERT_TRUE(vehicle->engine->isEngineRunning());
    EXPECT_EQ(vehicle->engine->currentGearName, "N");
    // The gears each reached for the first time, in order.
    std::vector<std::string> gears;
    // Allows at most 12 s at 60 steps a second, and stops earlier once third gear is reached.
    for (int i = 0; i < 12 * 60; ++i) {
        // The throttle is written again before each step, so it holds even if something resets the
        // input during a frame.
        vehicle->controller->throttleInput = 1.0f;
        Step();
        const std::string& gear = vehicle->engine->currentGearName;
        // A name is stored just the first time it is seen, so dropping back a gear for a moment
        // does not alter the expected list.
        if (std::find(gears.begin(), gears.end(), gear) == gears.end()) gears.push_back(gear);
        if (gear == "3") break;
    }
    EXPECT_EQ(gears, (std::vector<std::string>{"N", "1", "2", "3"})) << "top speed " << vehicle->engine->speed;
    // Second gear hands over at speed 25, so a coach that is in third must be moving faster than
    // that.
    EXPECT_GT(vehicle->engine->speed, 25.0f);
}

}  // namespace
