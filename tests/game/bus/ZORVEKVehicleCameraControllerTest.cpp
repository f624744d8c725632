// The vehicle camera controller on a bare bus: the key's cycle with and without an upper deck, deferred
// switches with the message raised at once, the chase camera's fresh reset and the orbit's default view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::EngineFixture;
using Mode = VehicleCameraMode;

// Records each announced mode in `announced`, so that tests can compare the message, raised at
// once, with prevMode(), which changes only when a frame carries out the switch. The listener is
// added before the camera exists and therefore misses none of its messages.
class VehicleCameraControllerTest : public EngineFixture {
protected:
    VehicleCameraControllerTest() {
        EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(
            ListenerIdentity::Of(this),
            [this](const GameplayEvent::VehicleCameraChanged& e) { announced.push_back(e.mode); });
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<ZORVEKVehicleCameraController>();
    }
    ~VehicleCameraControllerTest() override {
        // The callback holds `this`; left registered, a later event would write into the vector of
        // a destroyed fixture.
        EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(ListenerIdentity::Of(this));
    }

    /// A bus facing `yaw` with a look-at point, a driver view point and, when asked, a deck view point;
    /// handed to the camera as the game controller does.
    engine::GameObject* SpawnBus(bool deck, float yaw = 0.0f) {
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* view = bus->AddComponent<engine::VehicleViewConfig>();
        // The positions are local to the bus, so the points move and turn with it, including the
        // yaw given at spawn.
        auto point = [bus](const char* name, engine::Vector3 local) {
            engine::GameObject* p = engine::GameObject::Create(name, &bus->transform());
            p->transform().SetLocalPosition(local);
            return engine::Ref<engine::Transform>(&p->transform());
        };
        view->lookAtPoint = point("LookAtPoint", {0.0f, 2.5f, 0.0f});
        view->driverViewPoint = point("DriverViewPoint", {-0.8f, 2.6f, 4.8f});
        // Without a deck the reference stays empty, and that is what takes DeckView out of the
        // cycle.
        if (deck) view->deckViewPoint = point("DeckViewPoint", {0.0f, 4.1f, 4.9f});
        // The target must be set before the event that announces the loaded bus. By the time this
        // method returns, the controller has replaced it with the look-at point, so each new bus
        // has to be assigned again.
        camera->target = engine::Ref<engine::GameObject>(bus);
        EventManager::TriggerEvent(GameplayEvent::PlayerLoaded{});
        Step();
        return bus;
    }

    ZORVEKVehicleCameraController* camera = nullptr;
    std::vector<Mode> announced;
};

TEST_F(VehicleCameraControllerTest, TheKeyCyclesThroughTheModesAndSkipsTheDeckOnlyWithoutADeckViewPoint) {
    struct Case {
        bool deck;
        int total;
        std::vector<Mode> cycle;
    };
    for (const Case& c : {Case{false, 4, {Mode::DriverView, Mode::MouseOrbit, Mode::Cinematic_01, Mode::SmoothFollow}},
                          Case{true, 5, {Mode::DriverView, Mode::DeckView, Mode::MouseOrbit, Mode::Cinematic_01,
                                         Mode::SmoothFollow}}}) {
        SCOPED_TRACE(c.deck ? "with a deck" : "without a deck");
        // Both cases share one camera, so the mode is put back to the start of the cycle before
        // each.
        camera->mode = Mode::SmoothFollow;
        Step();
        // Cleared before the bus is spawned, so the comparison with the cycle also shows that
        // loading a bus announces no mode.
        announced.clear();
        engine::GameObject* bus = SpawnBus(c.deck);
        EXPECT_EQ(camera->totalVehicleCamera, c.total);
        EXPECT_EQ(camera->target.get(), bus->transform().Find("LookAtPoint") ? &bus->transform().Find("LookAtPoint")->gameObject() : nullptr)
            << "the look-at point replaces the bus";
        std::vector<Mode> ran;
        for (std::size_t i = 0; i < c.cycle.size(); ++i) {
            keys().Tap(engine::KeyCode::C);
            // A switch is deferred by a frame: the first frame reads the key and announces, and
            // the second leaves time for the new mode to run.
            Step(2);
            ran.push_back(camera->prevMode());
        }
        EXPECT_EQ(announced, c.cycle);
        EXPECT_EQ(ran, c.cycle) << "each announced mode is the one that runs";
        // The bus goes at once, so the next case does not run with two of them in the scene.
        engine::DestroyImmediate(bus);
    }
}

TEST_F(VehicleCameraControllerTest, ASwitchIsAnnouncedAtOnceAndHappensInTheNextFrame) {
    engine::GameObject* bus = SpawnBus(false);
    camera->SetCameraMode(Mode::DriverView);
    EXPECT_EQ(announced, std::vector<Mode>{Mode::DriverView});
    EXPECT_EQ(camera->prevMode(), Mode::SmoothFollow) << "nothing switched yet";
    Step();
    EXPECT_EQ(camera->prevMode(), Mode::DriverView);
    const engine::Vector3 seat = bus->transform().Find("DriverViewPoint")->position();
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(), seat), 1e-3f);

    // The camera rides on the seat as the bus moves, one frame at a time.
    bus->transform().SetPosition({5.0f, 0.0f, 20.0f});
    // One frame must be enough, with no lag: the seat is now at (5 - 0.8, 2.6, 20 + 4.8) = (4.2,
    // 2.6, 24.8).
    Step();
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(),
                                        bus->transform().Find("DriverViewPoint")->position()),
              1e-3f);

    // Disabled, the key does nothing.
    camera->SetEnabled(false);
    announced.clear();
    // Called directly and with no Step, so the silence comes from the method refusing and not from
    // updates that no longer run.
    camera->NextCameraMode();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(camera->mode, Mode::DriverView);
}

TEST_F(VehicleCameraControllerTest, ResetSmoothFollowEntersTheChaseCameraAfreshEvenWhenItRuns) {
    engine::GameObject* bus = SpawnBus(false, 90.0f);
    Step(10);
    // A velocity far from the expected one makes a skipped reset visible, since the chase camera
    // is already the running mode.
    camera->smoothFollow.m_smoothVelocity = {0.0f, 0.0f, -30.0f};
    camera->ResetSmoothFollowCamera();
    // The message is raised although the mode does not change.
    EXPECT_EQ(announced.back(), Mode::SmoothFollow);
    Step();
    // A fresh reset points the smoothed velocity along the bus (yaw 90: +x) at 2 m/s.
    EXPECT_NEAR(camera->smoothFollow.m_smoothVelocity.x, 2.0f, 0.2f);
    EXPECT_NEAR(camera->smoothFollow.m_smoothVelocity.z, 0.0f, 0.2f);
    EXPECT_NEAR(camera->smoothFollow.m_smoothTargetAngle, 90.0f, 0.5f);
    (void)bus;
}

TEST_F(VehicleCameraControllerTest, APausedFrameKeepsTheChaseCameraWhereItWas) {
    SpawnBus(false);
    // Thirty frames give the camera a position and a smoothed velocity of its own to lose.
    Step(30);
    const engine::Vector3 before = camera->transform().position();
    const engine::Vector3 velocity = camera->smoothFollow.m_smoothVelocity;
    // At time scale 0 the frames still run but their time step is zero. A velocity taken as
    // distance over time would become 0 / 0, and the NaN would stay in the smoothed value from
    // then on.
    engine::Time::SetTimeScale(0.0f);
    Step(5);
    // The scale is global, so it goes back to 1 before anything else runs.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(), before), 1e-3f);
    EXPECT_FALSE(std::isnan(camera->smoothFollow.m_smoothVelocity.x)) << "no velocity is read from a zero time step";
    EXPECT_LT(engine::Vector3::Distance(camera->smoothFollow.m_smoothVelocity, velocity), 1e-4f);
}

TEST_F(VehicleCameraControllerTest, DefaultAlignPutsTheOrbitOffTheBusAndTheNextSwitchKeepsIt) {
    engine::GameObject* bus = SpawnBus(false, 30.0f);
    // An older saved rotation that the default view must not bring back.
    camera->mouseOrbit.localRotation = engine::Quaternion::Euler(10.0f, 170.0f, 0.0f);
    // With needReset off, entering the orbit could take up the saved yaw of 170, which makes a
    // lost default view easy to tell from the expected 50.
    camera->mouseOrbit.needReset = false;
    camera->SetCameraMode(Mode::MouseOrbit);
    // The switch is still pending here, so the view is set before the orbit is entered and has to
    // survive that entry in the Step below.
    camera->DefaultAlign();
    Step();
    // The bus faces 30, so the orbit stands at 30 + 20 = 50.
    EXPECT_NEAR(camera->mouseOrbit.m_orbitX, 50.0f, 1e-3f) << "20 degrees off the bus's yaw";
    EXPECT_NEAR(camera->mouseOrbit.m_orbitY, camera->mouseOrbit.minVerticalAngle + 26.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->mouseOrbit.distance, camera->mouseOrbit.defaultDistance);
    // The flag is down again after the switch, so a later entry into the orbit is not treated as
    // already aligned.
    EXPECT_FALSE(camera->mouseOrbit.alreadyDefault);
    (void)bus;
}

}  // namespace
