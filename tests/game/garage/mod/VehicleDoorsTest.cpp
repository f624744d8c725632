// The doors of a mod vehicle: one movement for every door, a change of mind taking effect when a
// movement ends, and a door leaf following it.
#include "game/garage/mod/VehicleDoors.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class VehicleDoorsTest : public busgame::test::EngineFixture {
protected:
    // A leaf finds the doors through its vehicle, so the link from vehicle to doors must be set
    // before AddDoor builds one.
    VehicleDoorsTest() {
        root = GameObject::Create("Coach");
        doors = root->AddComponent<VehicleDoors>();
        vehicle = root->AddComponent<ZVKVehicle>();
        vehicle->doors = doors;
    }

    /// A door leaf hinged at (-1.3, 1.7, 5), swinging out by 90 degrees and 0.2 m at full opening.
    GameObject* AddDoor(VehiclePart::PartType type) {
        auto* leaf = GameObject::Create("Door", &root->transform());
        leaf->transform().SetLocalPosition({-1.3f, 1.7f, 5.0f});
        auto* part = leaf->AddComponent<DoorVehiclePart>();
        part->partType = type;
        part->vehicle = vehicle;
        part->SetPositionShift({-0.2f, 0, 0});
        part->SetRotationShift({0, -90, 0});
        // Comes last, after position, type, vehicle and shifts are set. From then on the leaf has
        // a TransformAnimator, with the place it starts from in sourcePosition.
        part->PrepareVehicleConstruction();
        return leaf;
    }

    GameObject* root = nullptr;
    VehicleDoors* doors = nullptr;
    ZVKVehicle* vehicle = nullptr;
};

// The samples fit a movement of about one second: 0.3 s before and 0.3 s after the change give
// 0.6. The doors are fully open 0.7 s after it and only then turn back, so at 1.2 s half a second
// of closing leaves about 0.5, within the tolerance of 0.55.
TEST_F(VehicleDoorsTest, ChangingYourMindMidwayOpensFullyThenCloses) {
    doors->opened = true;
    StepSeconds(0.3f);
    doors->opened = false;
    struct Sample {
        float after;  // seconds since the change of mind
        float delta;
    };
    float elapsed = 0.0f;
    for (const Sample s : {Sample{0.3f, 0.6f}, Sample{0.75f, 1.0f}, Sample{1.2f, 0.55f}, Sample{1.8f, 0.0f}}) {
        // Sample times count from the change of mind, so only the difference is stepped, such as
        // 0.45 s from 0.3 to 0.75.
        StepSeconds(s.after - elapsed);
        elapsed = s.after;
        EXPECT_NEAR(doors->GetDelta(), s.delta, 0.06f) << s.after << " s after";
    }
    EXPECT_FALSE(doors->isFullOpened());
}

// No frame runs between the two settings, so the doors see no change. The second half shows that
// nothing was left pending: a real opening still takes its usual time.
TEST_F(VehicleDoorsTest, OnAndOffWithinOneFrameAtRestDoesNothing) {
    doors->opened = true;
    doors->opened = false;
    StepSeconds(1.0f);
    EXPECT_EQ(doors->GetDelta(), 0.0f);
    doors->opened = true;
    StepSeconds(1.1f);
    EXPECT_TRUE(doors->isFullOpened());
}

TEST_F(VehicleDoorsTest, BothDoorLeavesSwingTogetherByHalfTheirShiftHalfway) {
    GameObject* front = AddDoor(VehiclePart::PartType::Door_Front);
    GameObject* rear = AddDoor(VehiclePart::PartType::Door_Rear);
    rear->transform().SetLocalPosition({-1.3f, 1.7f, -0.6f});
    // The animator keeps a start position of its own, taken where AddDoor put the leaf, so it must
    // be moved together with the transform.
    rear->GetComponent<TransformAnimator>()->sourcePosition = {-1.3f, 1.7f, -0.6f};
    Step();
    EXPECT_EQ(front->transform().localPosition(), (Vector3{-1.3f, 1.7f, 5.0f})) << "closed";

    doors->opened = true;
    // Stepping to just past half: the leaves follow the doors' position of the frame.
    while (doors->GetDelta() < 0.5f) Step();
    const float d = doors->GetDelta();
    for (GameObject* leaf : {front, rear}) {
        const Vector3 p = leaf->transform().localPosition();
        // At d = 0.5 this is x = -1.4 and an angle of 315 degrees: angles read back from 0 to 360,
        // so -45 appears as 315.
        EXPECT_NEAR(p.x, -1.3f - 0.2f * d, 0.02f) << leaf->name();
        EXPECT_NEAR(leaf->transform().localEulerAngles().y, 360.0f - 90.0f * d, 2.0f) << leaf->name();
    }
}

TEST_F(VehicleDoorsTest, ALeafWithoutDoorsStaysWhereItIs) {
    // Cleared before the leaf is built. The doors themselves still open, but the leaf cannot reach
    // them through its vehicle.
    vehicle->doors = nullptr;
    GameObject* leaf = AddDoor(VehiclePart::PartType::Door_Front);
    doors->opened = true;
    StepSeconds(1.2f);
    EXPECT_EQ(leaf->transform().localPosition(), (Vector3{-1.3f, 1.7f, 5.0f}));
}

}  // namespace
