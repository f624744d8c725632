/*
 * Spawns complete sample buses and checks their pieces, turn signals, doors, lamps and levels of
 * detail through the player's own controls. Spawn builds a bus from a template and keeps pointers
 * to its machine, effects and audio, so it comes before the other helpers. Key taps change the
 * machine's state on the following frames, and the tests then read the outcome from lamp
 * materials, transforms, active flags, strobe textures or rendered pixels. Since time moves only
 * when a test steps it, blink steps and door angles can be checked against exact seconds.
 */
#include "content/templates/BusModel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../engine/render/RenderSceneFixture.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/core/Resources.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/StrobesAnimationData.hpp"
#include "game/bus/StrobesController.hpp"
#include "game/bus/VehicleLODController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/bus/MirrorCamera.hpp"
#include "content/scenes/MinimapObjects.hpp"
#include "game/core/EventManager.hpp"
#include "support/OneShotCounter.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace {

using engine::KeyCode;

class BusModelTest : public busgame::test::RenderSceneFixture {
protected:
    // Registers the strobe data before anything is built, then a template under a test-only name.
    // The builder lambda keeps its own copy of busId because it is stored in the registry and must
    // not depend on the caller's string. Fills the fixture's pointers, which the other helpers use
    // without checking.
    engine::GameObject* Spawn(const std::string& busId) {
        BusModel::RegisterStrobeData();
        engine::Resources::RegisterTemplate("Bus/Test" + busId,
                                            [busId](engine::GameObject& root) { BusTemplates::Build(root, busId); });
        bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/Test" + busId), nullptr);
        machine = bus->GetComponent<MachineController>();
        effects = bus->GetComponent<ZORVEKVehicleVisualEffects>();
        audio = bus->GetComponent<ZORVEKVehicleAudio>();
        return bus;
    }

    // Lets the bus settle for half a second, taps the engine key and gives the engine six seconds
    // to come up. The ASSERT ends only this helper: after a failed start the calling test still
    // carries on, with the failure recorded.
    void StartEngine() {
        StepSeconds(0.5f);
        keys().Tap(machine->turnEngineKey);
        StepSeconds(6.0f);
        ASSERT_TRUE(machine->isEngineOn());
    }

    // Two frames pass before this returns, so checks placed after it see the key's effect. Where
    // those two frames matter to a count, tap the key directly and step with StepCounting instead.
    void Press(KeyCode key) {
        keys().Tap(key);
        Step(2);
    }

    /// Steps frame by frame, sampling the relay's clicks after each frame.
    void StepCounting(busgame::test::OneShotCounter& relay, int frames) {
        // The sample is taken after each single frame. One StepSeconds call followed by one sample
        // would hide the frames in between from the counter.
        for (int i = 0; i < frames; ++i) {
            Step();
            relay.Sample();
        }
    }

    /// The lamp's shine: its first material's emission level.
    static float Shine(const engine::Ref<engine::Renderer>& lamp) { return lamp->materials()[0]->GetColor("_EmissionColor").r; }

    // Null until Spawn runs. The fixture doesn't own these objects; the pointers hold as long as
    // the spawned bus lives.
    engine::GameObject* bus = nullptr;
    MachineController* machine = nullptr;
    ZORVEKVehicleVisualEffects* effects = nullptr;
    ZORVEKVehicleAudio* audio = nullptr;
};

TEST_F(BusModelTest, ThePiecesAreWhereTheEffectsLookForThem) {
    Spawn("JB-002");
    Step();
    // The loop goes over addresses, so the references are looked at in place. A braced list like
    // this needs one common pointer type, which is why pieces of other types are checked
    // separately below.
    for (const auto* ref : {&effects->turnLeftSignal, &effects->turnRightSignal, &effects->frontDoor, &effects->rearDoor,
                            &effects->leftWiper, &effects->rightWiper, &effects->leftSignIndicator,
                            &effects->rightSignIndicator, &effects->vehicleModel}) {
        EXPECT_TRUE(static_cast<bool>(*ref));
    }
    EXPECT_TRUE(effects->cityLight && effects->brakeLight && effects->frontReverse && effects->rearReverse &&
                effects->frontHazard && effects->rearHazard && effects->rearMirrorLeft && effects->rearMirrorRight);
    EXPECT_TRUE(effects->rearCameraLeft && effects->rearCameraRight && effects->steeringWheel && effects->speedometer && effects->rpm);
    EXPECT_EQ(effects->wipers.size(), 2u);
    EXPECT_TRUE(effects->brakeLight->materials()[0]->IsKeywordEnabled("_EMISSION"));
    EXPECT_NE(effects->rearCameraLeft->GetComponent<MirrorCamera>(), nullptr);
    for (const auto* mirror : {&effects->rearCameraLeft, &effects->rearCameraRight}) {
        // Each layer is one bit of the mask, so a clear bit at kLayer means the mirror skips that
        // layer; the next line tests bit 0, the default layer.
        EXPECT_EQ((*mirror)->cullingMask & (1 << MinimapObjects::kLayer), 0) << "a mirror never sees the minimap's lines";
        EXPECT_NE((*mirror)->cullingMask & 1, 0) << "but it sees the default layer";
    }
    EXPECT_EQ(bus->GetComponent<VehicleLODController>()->items.size(), 4u) << "shell, high, low and interior";
    EXPECT_TRUE(effects->m_strobesController) << "the accessory controller's object carries the strobes";
    EXPECT_EQ(effects->m_strobesController->shownTexture(), StrobesAnimationData::I()->strobesOffAnimationTexture)
        << "the strobes are off until the player switches them on";

    // The previews come from the content's own registration, not from the test template. A preview
    // must have the look of a bus without its behaviour: no machine, no rigid body in its tree,
    // but still more than 20 drawn pieces.
    BusTemplates::Register();
    engine::GameObject* preview = engine::Instantiate(engine::Resources::LoadTemplate("PreviewBus/JB-001"), nullptr);
    ASSERT_NE(preview, nullptr) << "content registers a preview per bus";
    EXPECT_EQ(preview->GetComponent<MachineController>(), nullptr);
    EXPECT_EQ(preview->GetComponentInChildren<engine::Rigidbody>(), nullptr);
    EXPECT_GT(preview->GetComponentsInChildren<engine::MeshRenderer>().size(), 20u);
}

// A turn signal blinks every 0.18 s with a relay click per step, and goes off by itself only after the front
// wheels have turned at least 30 degrees its way and come back through straight ahead.
TEST_F(BusModelTest, TurnSignalsBlinkAndCancelAfterTheTurn) {
    // One row of the table: the key that switches the signal on, the steering played in order
    // afterwards, and whether the signal must still be on at the end.
    struct Case {
        const char* what;
        KeyCode key;
        std::vector<std::pair<float, float>> steering;  // (steer input, seconds)
        bool stillOn;
    };
    // The rows sit on both sides of each condition. Full steer for half a second passes 30 degrees
    // while 0.7 doesn't; returning to 0 or overshooting to -0.3 both count as coming back; a turn
    // that is held, or goes the other way, leaves the signal on.
    const std::vector<Case> cases = {
        {"right turn and back", KeyCode::Alpha2, {{1.0f, 0.5f}, {0.0f, 0.5f}}, false},
        {"right turn, back past straight", KeyCode::Alpha2, {{1.0f, 0.5f}, {-0.3f, 0.5f}}, false},
        {"right turn held", KeyCode::Alpha2, {{1.0f, 1.0f}}, true},
        {"shallow right turn (under 30 degrees)", KeyCode::Alpha2, {{0.7f, 0.5f}, {0.0f, 0.5f}}, true},
        {"turn the other way", KeyCode::Alpha2, {{-1.0f, 0.5f}, {0.0f, 0.5f}}, true},
        {"left turn and back", KeyCode::Alpha1, {{-1.0f, 0.5f}, {0.0f, 0.5f}}, false},
        {"no steering", KeyCode::Alpha1, {{0.0f, 1.0f}}, true},
    };
    DriveRoad::Build();
    Spawn("JB-002");
    StartEngine();
    // All rows share one running bus, so each has to end with its signal off and its wheels
    // straight. A signal left on would make the next press of the same key switch it off instead
    // of on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool left = c.key == KeyCode::Alpha1;
        Press(c.key);
        // States are compared as pointers: the machine must hold this very state object. The casts
        // give both branches of the conditional the same type.
        ASSERT_EQ(machine->signalStates, left ? static_cast<VehicleState*>(VehicleState::SIGNAL_LEFT)
                                              : static_cast<VehicleState*>(VehicleState::SIGNAL_RIGHT));
        for (const auto& [steer, seconds] : c.steering) {
            keys().SetAxis("Horizontal", steer);
            StepSeconds(seconds);
        }
        // Two frames are too short for the wheels to swing back from full lock, so the held turn
        // still counts as held when it is checked.
        keys().SetAxis("Horizontal", 0.0f);
        Step(2);
        EXPECT_EQ(machine->signalStates != VehicleState::SIGNAL_OFF, c.stillOn);
        EXPECT_EQ(left ? effects->leftSignalOn : effects->rightSignalOn, c.stillOn);
        // The same key pressed again switches a signal off by hand. After this line the lamp has
        // to be dark in every row, whether the signal cancelled itself or not.
        if (c.stillOn) Press(c.key);
        const auto& lamp = left ? effects->leftSignal : effects->rightSignal;
        EXPECT_EQ(Shine(lamp), 0.0f) << "a signal that went off leaves its lamp dark";
        EXPECT_FALSE((left ? effects->leftSignIndicator : effects->rightSignIndicator)->activeSelf());
        StepSeconds(1.0f);  // the wheels come back to straight ahead before the next case
    }
}

TEST_F(BusModelTest, TheRelayClicksOnEveryBlinkStep) {
    Spawn("JB-002");
    StartEngine();
    // The strobes are switched on first because the texture check further down needs them running
    // when the left signal starts.
    Press(KeyCode::Alpha6);
    ASSERT_TRUE(machine->isStrobesOn());
    busgame::test::OneShotCounter relay(*audio->turnSignal.turnSignalAudioSource);
    relay.clipA = audio->turnSignal.signalTikClip;
    relay.clipB = audio->turnSignal.signalTokClip;
    // Tapped directly instead of through Press, whose two frames would pass unsampled and lose the
    // first click.
    keys().Tap(KeyCode::Alpha1);
    StepCounting(relay, 2);
    EXPECT_EQ(Shine(effects->leftSignal), 1.0f) << "the first step lights at once";
    EXPECT_TRUE(effects->leftSignIndicator->activeSelf());
    // The two frames already counted are taken off, so the count covers one second in total. The
    // seventh step would fall at 1.08 s, just outside it.
    StepCounting(relay, static_cast<int>(1.0f / kDt) - 2);  // steps at 0, 0.18, ..., 0.9 s: six, alternating
    EXPECT_EQ(relay.countA, 3);
    EXPECT_EQ(relay.countB, 3);
    EXPECT_EQ(effects->m_strobesController->shownTexture(),
              effects->m_strobesController->strobeSystem->stateAnimations[1].animationTexture)
        << "the strobes show the left-signal animation";

    // The counter keeps running from the left signal, so the hazard's clicks are measured as the
    // difference from this value.
    const int hazardTicks = relay.countA;
    keys().Tap(KeyCode::Alpha3);  // hazard: both signals and the hazard group blink together
    StepCounting(relay, 2);
    // Only two frames have passed, so three clicks of the same clip must be the opening click of
    // the left, right and hazard blinks, the left one included although it was already blinking.
    EXPECT_EQ(relay.countA - hazardTicks, 3) << "the relay sounds from all three blinks";
    StepSeconds(0.05f);
    // Comparing the levels with each other checks that the three groups share one rhythm,
    // whichever phase they are in.
    EXPECT_EQ(Shine(effects->frontHazard), Shine(effects->leftSignal));
    EXPECT_EQ(Shine(effects->rightSignal), Shine(effects->leftSignal));
    Press(KeyCode::Alpha3);
    // A lamp's level is zero when dark, so one sum covers all three. Ending the hazard also ends
    // the left signal that was on before it.
    EXPECT_EQ(Shine(effects->frontHazard) + Shine(effects->leftSignal) + Shine(effects->rightSignal), 0.0f);
}

TEST_F(BusModelTest, DoorsSwingOpenInOneSecondAndCloseAgain) {
    Spawn("JB-002");
    StartEngine();
    // Euler angles come back as 0 to 360, so anything above 180 is turned into a negative angle. A
    // closed door read as 359.995 becomes -0.005 and passes the check against 0, which the raw
    // value would fail.
    const auto angle = [&] {
        float y = effects->frontDoor->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    };
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
    Press(KeyCode::Alpha6);
    Press(KeyCode::T);
    StepSeconds(0.45f);
    EXPECT_GT(effects->DoorTimer(), 0.3f);
    // The door opens 100 degrees in one second and DoorTimer counts the seconds since it started:
    // at 0.45 s the door stands near 45 degrees.
    EXPECT_NEAR(angle(), 100.0f * effects->DoorTimer(), 2.0f);
    EXPECT_EQ(effects->m_strobesController->shownTexture(),
              effects->m_strobesController->strobeSystem->stateAnimations[5].animationTexture);
    StepSeconds(0.7f);
    // About 1.15 s have passed since the key, so the swing is over, the timer is back at zero and
    // the door rests at its full angle.
    EXPECT_EQ(effects->DoorTimer(), 0.0f);
    EXPECT_NEAR(angle(), 100.0f, 0.01f);
    EXPECT_NEAR(effects->rearDoor->transform().localEulerAngles().y, 100.0f, 0.01f);

    Press(KeyCode::T);
    StepSeconds(1.2f);
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
    // With the doors closed the strobes leave the door animation and return to the controller's
    // own one.
    EXPECT_EQ(effects->m_strobesController->shownTexture(), effects->m_strobesController->animationTexture);
}

TEST_F(BusModelTest, LitLampsShowInAPictureOfTheBus) {
    Spawn("JB-002");
    Step(2);
    camera->transform().SetPositionAndRotation({3.0f, 3.5f, -12.0f}, engine::Quaternion::Euler(10, -14, 0));
    light->transform().SetPositionAndRotation({0, 10, -10}, engine::Quaternion::Euler(40, 20, 0));
    // Finds where the brake lamp falls in a picture and reads that pixel. The projection depends
    // on the camera's picture size, so a 320 by 240 target is set for the moment, the size of the
    // snapshots. The camera must stand where it stood when the picture was taken.
    const auto lampPixel = [&](const std::shared_ptr<engine::Texture2D>& shot) {
        const engine::Vector3 lamp = bus->transform().TransformPoint({-0.95f, 1.6f, -5.52f});  // the left brake lamp
        camera->targetTexture = std::make_shared<engine::RenderTexture>(320, 240);
        const engine::Vector3 p = camera->WorldToScreenPoint(lamp);
        camera->targetTexture = nullptr;
        return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    effects->SetBrakeLights("Off");
    const auto dark = Snapshot(320, 240, "bus-rear-lamps-off");
    effects->SetBrakeLights("On");
    effects->SetCityLights("Tail");
    const auto lit = Snapshot(320, 240, "bus-rear-lamps-on");
    const engine::Color off = lampPixel(dark), on = lampPixel(lit);
    // Compared with the same pixel while the lamps were off, so the lamp's own paint and the
    // scene's light don't count as shining.
    EXPECT_GT(on.r, off.r + 0.3f) << "the brake lamp shines red";
    EXPECT_LT(on.g, 0.3f);
    const engine::Color middle = lit->GetPixel(160, 120);
    EXPECT_FALSE(std::fabs(middle.r - kBackground.r) < 0.05f && std::fabs(middle.b - kBackground.b) < 0.05f)
        << "the bus fills the middle of the picture";

    // The front three-quarter view, kept for a look by eye when pictures are asked for.
    const engine::Vector3 eye{-9.0f, 4.5f, 13.0f};
    // The pose is kept and put back after the front view because lampPixel is used once more below
    // and projects with the camera's current pose.
    const auto back = camera->transform().rotation();
    const auto backAt = camera->transform().position();
    camera->transform().SetPositionAndRotation(eye, engine::Quaternion::LookRotation(engine::Vector3{0, 1.8f, 0} - eye));
    Snapshot(480, 320, "bus-front-three-quarter");
    camera->transform().SetPositionAndRotation(backAt, back);

    // A piece without its mesh logs once and is left out; the rest is drawn as before.
    log.Clear();
    // The log is emptied first so that only errors from the missing mesh are counted. The body is
    // drawn in two snapshots, yet one error is expected, and the brake lamps, still on, must shine
    // as before.
    auto* body = effects->vehicleModel->transform().Find("LOD_Shell/Body");
    ASSERT_NE(body, nullptr);
    body->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh = nullptr;
    const auto without = Snapshot(320, 240);
    Snapshot(320, 240);
    int errors = 0;
    for (const auto& line : log.lines()) errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_GT(lampPixel(without).r, off.r + 0.3f);
}

TEST_F(BusModelTest, LevelOfDetailFollowsTheCameraMode) {
    Spawn("JB-002");
    Step(2);
    auto* lod = bus->GetComponent<VehicleLODController>();
    // Reads the piece's own active flag, the one the level-of-detail controller switches, not
    // whether its parents are active.
    const auto shown = [&](const char* name) { return effects->vehicleModel->transform().Find(name)->gameObject().activeSelf(); };
    struct Row {
        int mode;
        bool highExterior, lowExterior, interior;
    };
    // Modes 0, 3, 4 and 7 show the high exterior, 1 and 2 the low one, and 5 and 6 hide exterior
    // and interior alike. Each row starts from what the previous one left, so the step from 6 to 7
    // also proves that hidden pieces come back.
    for (const Row& row : {Row{0, true, false, true}, Row{1, false, true, true}, Row{2, false, true, true},
                           Row{3, true, false, true}, Row{4, true, false, true}, Row{5, false, false, false},
                           Row{6, false, false, false}, Row{7, true, false, true}}) {
        SCOPED_TRACE(row.mode);
        EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(static_cast<VehicleCameraMode>(row.mode)));
        EXPECT_EQ(shown("LOD_HighExterior"), row.highExterior);
        EXPECT_EQ(shown("LOD_Shell"), row.highExterior) << "the opaque shell goes where the driver looks out";
        EXPECT_EQ(shown("LOD_LowExterior"), row.lowExterior);
        EXPECT_EQ(shown("LOD_Interior"), row.interior);
    }
    (void)lod;
}

}  // namespace
