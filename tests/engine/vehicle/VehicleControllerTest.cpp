/*
 * Drives a simulated bus through the physics engine and checks its motion, its per-wheel data and
 * its reactions to ground, walls and resets. The fixture builds the road, the body and four
 * wheels. Drive then sets the inputs and steps the engine for a given time, after which the tests
 * read the transform, the body or the controller. Many tests first let the bus settle on its
 * suspension, because a pose or load taken earlier would include the initial movement.
 */
#include "engine/vehicle/VehicleController.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/GroundMaterial.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

/// A flat road and a 10 t bus on four wheels (front two steer, rear two drive), standing at rest height.
class VehicleControllerTest : public busgame::test::EngineFixture {
protected:
    VehicleControllerTest() {
        ground = GameObject::Create("Road");
        auto* road = ground->AddComponent<BoxCollider>();
        road->SetSize({400, 1, 400});
        // The slab is 1 high, so placing its centre at -0.5 puts the road surface at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});

        bus = GameObject::Create("Bus");
        bus->transform().SetPosition({0, 0.0f, 0});
        body = bus->AddComponent<Rigidbody>();
        body->SetMass(10000.0f);
        auto* box = bus->AddComponent<BoxCollider>();
        box->SetSize({2.5f, 2.4f, 11.0f});
        // The hull's underside is 2.0 - 1.2 = 0.8 above the bus origin, which leaves room for the
        // wheels to carry it.
        box->SetCenter({0, 2.0f, 0});
        controller = bus->AddComponent<VehicleController>();
        controller->maxDriveForce = 40000.0f;
        controller->maxBrakeForce = 80000.0f;
        // Listed rear first: the controller puts the front wheels first.
        AddWheel("RearLeft", {-1.0f, 1.0f, -3.5f}, false, true);
        AddWheel("RearRight", {1.0f, 1.0f, -3.5f}, false, true);
        AddWheel("FrontLeft", {-1.0f, 1.0f, 3.5f}, true, false);
        AddWheel("FrontRight", {1.0f, 1.0f, 3.5f}, true, false);
    }

    // Adds a wheel as two children of the bus: one with the collider at local, and an empty one
    // standing for the visible model. The model gets no position here because the controller moves
    // it to the wheel.
    void AddWheel(const char* name, Vector3 local, bool steer, bool drive) {
        GameObject* w = GameObject::Create(name, &bus->transform());
        w->transform().SetLocalPosition(local);
        auto* collider = w->AddComponent<WheelCollider>();
        collider->radius = 0.5f;
        collider->suspensionDistance = 0.3f;
        collider->suspensionSpring = 400000.0f;
        collider->suspensionDamper = 40000.0f;
        GameObject* visual = GameObject::Create(std::string(name) + "Model", &bus->transform());
        VehicleWheel wheel;
        wheel.wheelCollider = Ref<WheelCollider>(collider);
        wheel.wheelTransform = Ref<Transform>(&visual->transform());
        wheel.steer = steer;
        wheel.drive = drive;
        controller->wheels.push_back(wheel);
    }

    // The inputs stay in force after the call until something sets them again. The handbrake is
    // not touched, so a test that uses it sets it separately.
    void Drive(float steer, float throttle, float brake, float seconds) {
        controller->steerInput = steer;
        controller->throttleInput = throttle;
        controller->brakeInput = brake;
        StepSeconds(seconds);
    }

    // The angle is in degrees and can wrap round, so the tests compare headings through DeltaAngle
    // instead of subtracting.
    float Yaw() const { return bus->transform().eulerAngles().y; }

    GameObject* ground = nullptr;
    GameObject* bus = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest, ThrottleDrivesStraightAhead) {
    Drive(0, 0, 0, 1.0f);
    const float yaw = Yaw();
    Drive(0, 1, 0, 5.0f);
    EXPECT_GT(controller->speed(), 8.0f);
    EXPECT_GT(bus->transform().position().z, 15.0f);
    EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw()), 0.0f, 0.5f);
}

TEST_F(VehicleControllerTest, PositiveSteerTurnsRightAndNegativeLeft) {
    for (float steer : {1.0f, -1.0f}) {
        // Both directions use the same bus, so its pose and both velocities are put back before
        // the second run. The braked second that follows lets it settle again.
        bus->transform().SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        Drive(0, 0, 1, 1.0f);
        Drive(0, 0.6f, 0, 2.0f);
        const float before = Yaw();
        Drive(steer, 0.6f, 0, 2.0f);
        const float turned = Mathf::DeltaAngle(before, Yaw());
        // Multiplying by the steer sign lets one check serve both sides: a left turn of -15
        // degrees times -1 gives 15.
        EXPECT_GT(turned * steer, 10.0f) << "steer " << steer;
        EXPECT_GT(bus->transform().position().x * steer, 0.5f) << "steer " << steer;
        EXPECT_FLOAT_EQ(controller->steerAngle(), steer * controller->maxSteerAngle);
    }
}

TEST_F(VehicleControllerTest, BrakeStopsTheBusAndItStaysStopped) {
    Drive(0, 1, 0, 4.0f);
    ASSERT_GT(controller->speed(), 6.0f);
    Drive(0, 0, 1, 4.0f);
    EXPECT_LT(std::fabs(controller->speed()), 0.05f);
    const Vector3 stopped = bus->transform().position();
    // Two more seconds on the brake show that the bus really holds its place and was not just slow
    // at the moment of the first check.
    Drive(0, 0, 1, 2.0f);
    EXPECT_LT(Vector3::Distance(stopped, bus->transform().position()), 0.01f);
}

TEST_F(VehicleControllerTest, NegativeThrottleDrivesBackwards) {
    Drive(0, -1, 0, 3.0f);
    EXPECT_LT(controller->speed(), -2.0f);
    EXPECT_LT(bus->transform().position().z, -2.0f);
}

TEST_F(VehicleControllerTest, IdleOnFlatGroundNeitherCreepsNorJitters) {
    Drive(0, 0, 0, 1.0f);
    const Vector3 settled = bus->transform().position();
    const Quaternion pose = bus->transform().rotation();
    float farthest = 0.0f, mostTurned = 0.0f;
    // The largest departure over 600 frames is kept, since a bus that rocks to and fro could be
    // back at its start on the last frame.
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        farthest = std::max(farthest, Vector3::Distance(settled, bus->transform().position()));
        mostTurned = std::max(mostTurned, Quaternion::Angle(pose, bus->transform().rotation()));
    }
    EXPECT_LT(farthest, 0.01f);
    EXPECT_LT(mostTurned, 0.1f);
    const Vector3 v = body->velocity();
    // Only the horizontal speed is checked, leaving out movement on the suspension.
    EXPECT_LT(std::hypot(v.x, v.z), 0.01f);
}

TEST_F(VehicleControllerTest, WheelDataDescribesEachWheelFrontFirst) {
    Drive(0, 0, 0, 1.0f);
    // Held as a reference: the loop after the second Drive reads the new values through it.
    const auto& data = controller->wheelData();
    ASSERT_EQ(data.size(), 4u);
    float load = 0.0f;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The rear wheels were added first, so this order proves the sorting: indexes 0 and 1
        // steer, 2 and 3 drive.
        EXPECT_EQ(data[i].steer, i < 2) << i;
        EXPECT_EQ(data[i].drive, i >= 2) << i;
        EXPECT_TRUE(data[i].grounded) << i;
        EXPECT_FALSE(data[i].groundMaterial.has_value()) << i;
        EXPECT_EQ(data[i].groundCollider.get(), ground->GetComponent<BoxCollider>()) << i;
        // The sign turns the rear wheels' z of about -3.5 positive, so that one bound fits both
        // axles.
        EXPECT_GT(data[i].position.z * (i < 2 ? 1.0f : -1.0f), 3.0f) << i;
        load += data[i].suspensionForce;
    }
    // Together the springs carry the weight of the bus, 10000 * 9.81 = 98100 N, within 5 percent.
    EXPECT_NEAR(load, 10000.0f * 9.81f, 10000.0f * 9.81f * 0.05f);
    // The visual wheels follow the wheels.
    EXPECT_LT(Vector3::Distance(controller->wheels[0].wheelTransform->position(), data[0].position), 1e-3f);

    Drive(0.5f, 1, 0, 3.0f);
    for (const WheelData& w : data) {
        // Spin times the 0.5 radius is the speed of the tread, which matches the wheel's travel
        // except for a little slip.
        EXPECT_NEAR(w.angularVelocity * 0.5f, w.velocity, 0.3f);
        EXPECT_GT(w.angularVelocity, 1.0f);
        EXPECT_FLOAT_EQ(w.steerAngle, w.steer ? 0.5f * controller->maxSteerAngle : 0.0f);
    }
}

TEST_F(VehicleControllerTest, GroundMaterialNamesTheSurface) {
    ground->AddComponent<GroundMaterial>()->surfaceType = SurfaceType::Soft;
    Drive(0, 0, 0, 0.5f);
    for (const WheelData& w : controller->wheelData()) {
        ASSERT_TRUE(w.groundMaterial.has_value());
        EXPECT_EQ(*w.groundMaterial, SurfaceType::Soft);
    }
}

// The wheels follow the ground's material as it changes under a standing bus: added, changed, removed, and
// a second road slab (with its own material) rolled onto.
TEST_F(VehicleControllerTest, WheelsSeeTheGroundMaterialAsItIsNowAtTheNextStep) {
    // Copies the four surfaces as they are now, so that a later step cannot alter a list being
    // compared. A wheel on ground without a material gives an empty optional.
    auto surfaces = [this] {
        std::vector<std::optional<SurfaceType>> out;
        for (const WheelData& w : controller->wheelData()) out.push_back(w.groundMaterial);
        return out;
    };
    using Surfaces = std::vector<std::optional<SurfaceType>>;
    const std::optional<SurfaceType> none;
    Drive(0, 0, 0, 0.5f);
    EXPECT_EQ(surfaces(), Surfaces(4, none));
    auto* material = ground->AddComponent<GroundMaterial>();
    material->surfaceType = SurfaceType::Soft;
    Step(2);  // one physics step at least
    EXPECT_EQ(surfaces(), Surfaces(4, SurfaceType::Soft)) << "added";
    material->surfaceType = SurfaceType::Hard;
    Step(2);  // one physics step at least
    EXPECT_EQ(surfaces(), Surfaces(4, SurfaceType::Hard)) << "changed";
    // The material is destroyed while the bus stands on the road, so the wheels must stop
    // reporting it at the next physics step.
    engine::DestroyImmediate(material);
    Step(2);  // one physics step at least
    EXPECT_EQ(surfaces(), Surfaces(4, none)) << "removed";

    // A raised soft slab just ahead: the front wheels reach it before the rear ones.
    GameObject* verge = GameObject::Create("Verge");
    // The top is at -0.45 + 0.5 = 0.05, a small step up from the road, and the near edge is at z =
    // 30 - 10 = 20.
    verge->transform().SetPosition({0, -0.45f, 30});
    verge->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    verge->AddComponent<GroundMaterial>()->surfaceType = SurfaceType::Soft;
    bool frontOnly = false;
    // Advances one sixtieth of a second at a time, so the moment between the axles is not skipped.
    // It ends when the last rear wheel is on the slab, or after ten seconds at most.
    for (int i = 0; i < 600 && surfaces()[3] != SurfaceType::Soft; ++i) {
        Drive(0, 0.3f, 0, 1.0f / 60.0f);
        // Stays true once seen, because the state with the front wheels on the slab and that rear
        // wheel still on the road soon passes.
        if (surfaces()[0] == SurfaceType::Soft && surfaces()[1] == SurfaceType::Soft && surfaces()[3] == none) frontOnly = true;
    }
    EXPECT_TRUE(frontOnly);
    EXPECT_EQ(surfaces(), Surfaces(4, SurfaceType::Soft));
}

TEST_F(VehicleControllerTest, DrivingIntoAWallRaisesAHardImpactInsideTheStep) {
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({20, 6, 1});
    wall->transform().SetPosition({0, 3, 20});
    controller->processContacts = true;
    int impacts = 0;
    float fastest = 0.0f;
    // The impact values are read inside the callback, while the contact is being handled. Its
    // checks run once per impact, so the count below is needed to show that they ran at all.
    controller->onImpact.push_back([&] {
        ++impacts;
        fastest = std::max(fastest, controller->localImpactVelocity().magnitude());
        EXPECT_TRUE(Time::inFixedTimeStep());
        EXPECT_TRUE(controller->isHardImpact());
        // The hull reaches 5.5 ahead of the origin, so a point beyond 4 in local space lies at the
        // front.
        EXPECT_GT(controller->localImpactPosition().z, 4.0f);
    });
    Drive(0, 1, 0, 6.0f);
    EXPECT_GE(impacts, 1);
    EXPECT_GT(fastest, 3.0f);
    // The wall's near face is at 19.5 and the hull is 5.5 long ahead of the origin, so the bus
    // should stop near 14. A larger z would mean that it went into the wall.
    EXPECT_LT(bus->transform().position().z, 15.0f);
}

TEST_F(VehicleControllerTest, ResetPutsAToppledBusUprightWithItsHeading) {
    Drive(0, 0, 0, 0.5f);
    bus->transform().SetPositionAndRotation({3, 1.5f, 4}, Quaternion::Euler(0, 30, 90));
    body->SetAngularVelocity({1, 0, 0});
    controller->ResetVehicle();
    // Read without a step in between: the reset has to take effect within the call, removing the
    // tilt and keeping the heading of 30.
    const Vector3 euler = bus->transform().eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(euler.x, 0), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(euler.z, 0), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(euler.y, 30), 0.0f, 0.01f);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    // Three braked seconds then show that the bus comes down on its four wheels without turning
    // away.
    Drive(0, 0, 1, 3.0f);
    for (const WheelData& w : controller->wheelData()) EXPECT_TRUE(w.grounded);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(), 30), 0.0f, 0.5f);
}

TEST_F(VehicleControllerTest, DisabledVehicleLetsTheBodyRestOnItsHull) {
    Drive(0, 0, 0, 1.0f);
    const float standing = bus->transform().position().y;
    controller->SetVehicleEnabled(false);
    EXPECT_FALSE(controller->enabled());
    // The wheel colliders go off together with the controller; left on, they would still hold the
    // body up.
    EXPECT_FALSE(controller->wheels[0].wheelCollider->enabled());
    Drive(0, 1, 0, 2.0f);
    // Without wheels the bus sinks until the underside of its hull, 0.8 above the origin, meets
    // the road. The full throttle given meanwhile must not move it.
    EXPECT_LT(bus->transform().position().y, standing - 0.3f);
    EXPECT_LT(std::fabs(controller->speed()), 0.05f);
    for (const WheelData& w : controller->wheelData()) EXPECT_FALSE(w.grounded);
    controller->SetVehicleEnabled(true);
    Drive(0, 0, 0, 2.0f);
    // Enabling it again lifts the bus from its hull back to the former standing height.
    EXPECT_NEAR(bus->transform().position().y, standing, 0.02f);
}

TEST_F(VehicleControllerTest, HandbrakeHoldsAgainstThrottleAndCopiesKeepTheSettings) {
    // Drive leaves this input alone, so the handbrake stays fully on against full throttle for the
    // three seconds.
    controller->handbrakeInput = 1.0f;
    Drive(0, 1, 0, 3.0f);
    EXPECT_LT(std::fabs(controller->speed()), 0.05f);

    VehicleController copy(*controller);
    EXPECT_EQ(copy.wheels.size(), 4u);
    EXPECT_EQ(copy.maxDriveForce, 40000.0f);
    // A copy takes the settings and the wheel list, but the measured wheel data starts empty even
    // though the source has already been simulated.
    EXPECT_TRUE(copy.wheelData().empty());
}

// Needs no engine fixture, since it reads just the defaults of a freshly made config.
TEST(VehicleViewConfigTest, DeckViewPointIsOptional) {
    VehicleViewConfig config;
    EXPECT_FALSE(config.HasDeckViewPoint());
    EXPECT_EQ(config.viewDistance, 10.0f);
}

}  // namespace
