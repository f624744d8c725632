// The steering wheel of a mod vehicle turns in its own plane with the driver's steering.
#include "game/garage/mod/VehicleSteeringWheel.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Gives the unsigned angle, 0 to 180 degrees, so a turn to the left and one to the right of the
// same size look alike. The cosine is clamped because rounding can push the dot product of two
// unit vectors slightly past 1, where acos returns NaN.
float DegreesBetween(Vector3 a, Vector3 b) {
    const float cosine = Vector3::Dot(a.normalized(), b.normalized());
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
}

class VehicleSteeringWheelTest : public busgame::test::EngineFixture {
protected:
    // Builds the wheel part on a tilted child object and links it to the vehicle, through which it
    // reaches the controller.
    VehicleSteeringWheelTest() {
        auto* root = GameObject::Create("Coach");
        auto* vehicle = root->AddComponent<ZVKVehicle>();
        controller = root->AddComponent<VehicleController>();
        // The controller component is off, and the tests write steerInput by hand; the wheel still
        // has to follow the value.
        controller->SetEnabled(false);
        vehicle->controller = controller;
        // Tilted towards the driver, as a coach's wheel is.
        auto* object = GameObject::Create("SteeringWheel", &root->transform());
        object->transform().SetLocalEulerAngles({-35, 0, 0});
        wheel = static_cast<VehicleSteeringWheel*>(
            VehiclePart::AddPartComponentMatchedType(*object, VehiclePart::PartType::SteeringWheel));
        wheel->vehicle = vehicle;
        // One frame runs before the directions are recorded, so they describe the resting pose
        // that later turns are measured from.
        Step();
        startRight = object->transform().right();
        startUp = object->transform().up();
        startForward = object->transform().forward();
    }

    VehicleController* controller = nullptr;
    VehicleSteeringWheel* wheel = nullptr;
    Vector3 startRight, startUp, startForward;
};

// Full steering is 90 degrees, so 0.5 gives 45. The right axis moves by that angle while the up
// axis stays put, which shows that the turn is about the wheel's own tilted axis and not the
// world's vertical.
TEST_F(VehicleSteeringWheelTest, HalfTheSteeringTurnsTheWheel45DegreesInItsOwnPlane) {
    ASSERT_NE(wheel, nullptr);
    controller->steerInput = 0.5f;
    Step();
    EXPECT_NEAR(DegreesBetween(wheel->transform().right(), startRight), 45.0f, 0.5f);
    EXPECT_NEAR(DegreesBetween(wheel->transform().up(), startUp), 0.0f, 0.5f) << "about its own up axis";
    // The measured angle has no sign, so full steering to the other side reads 90 and not -90.
    controller->steerInput = -1.0f;
    Step();
    EXPECT_NEAR(DegreesBetween(wheel->transform().right(), startRight), 90.0f, 0.5f);
    // Returning exactly to the start shows that the turn is set from the resting pose and does not
    // add up from frame to frame.
    controller->steerInput = 0.0f;
    Step();
    EXPECT_NEAR(DegreesBetween(wheel->transform().right(), startRight), 0.0f, 0.5f) << "back to where it started";
}

// The axis field changes at once, while the object's rotation follows in the next step. Turning
// about forward leaves forward in place and swings up by the same 45 degrees.
TEST_F(VehicleSteeringWheelTest, AnotherAxisTurnsItAboutThatAxisFromTheNextFrame) {
    wheel->SetSteeringAxis(VehicleSteeringWheel::Axis::Forward);
    EXPECT_EQ(wheel->axis, (Vector3{0, 0, 1}));
    controller->steerInput = 0.5f;
    Step();
    EXPECT_NEAR(DegreesBetween(wheel->transform().forward(), startForward), 0.0f, 0.5f);
    EXPECT_NEAR(DegreesBetween(wheel->transform().up(), startUp), 45.0f, 0.5f);
    // A value outside the enum falls back to the up direction.
    EXPECT_EQ(VehicleSteeringWheel::GetDirection(static_cast<VehicleSteeringWheel::Axis>(9)), (Vector3{0, 1, 0}));
}

}  // namespace
