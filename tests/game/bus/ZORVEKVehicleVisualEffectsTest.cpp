/*
 * Checks the visible parts of a bus against the state that drives them: mirrors against settings
 * and camera view, wipers against the machine's mode, needles against speed and engine revs, lamps
 * against signal calls. Each test builds the bus first, hangs stand-alone child objects on it,
 * assigns them to the effects component and then steps, so that the component works with parts
 * whose materials, rotations and active flags can be read back directly.
 */
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "BusRig.hpp"
#include "support/OneShotCounter.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shader.hpp"
#include "game/bus/MirrorCamera.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"

namespace {

using busgame::test::BusRig;
using engine::KeyCode;

class ZORVEKVehicleVisualEffectsTest : public BusRig {
protected:
    // Builds a renderable child of the bus, so MakeBus must have run before this is called.
    engine::MeshRenderer* Lamp(const char* name) {
        engine::GameObject* lamp = engine::GameObject::Create(name, &bus->transform());
        lamp->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box();
        auto* renderer = lamp->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Material::FromShaderName("Standard"));
        return renderer;
    }
    // The tests tell materials apart by name, so each one gets a name of its own.
    std::shared_ptr<engine::Material> Named(const char* name) {
        auto material = engine::Material::FromShaderName("Unlit/Color");
        material->name = name;
        return material;
    }
    /// Angle of a transform about its local z, -180 .. 180.
    static float AboutZ(const engine::Transform& t) {
        // Folds the upper half of the circle to negative angles: 260 becomes -100, the lowest
        // speedometer angle used below, while 90 stays 90.
        const float z = t.localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(ZORVEKVehicleVisualEffectsTest, MirrorsFollowTheSettingsAndTheDriverView) {
    // The two sides get opposite settings, so a mix-up of left and right would show in the
    // material names and in the camera states.
    player->settings->leftRearView = false;
    player->settings->rightRearView = true;
    auto* mainCamera = engine::GameObject::Create("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<engine::Camera>();
    auto* cameraController = mainCamera->AddComponent<ZORVEKVehicleCameraController>();
    MakeBus(MachineController::Series::New);
    effects->lightingMode = ZORVEKVehicleVisualEffects::LightMode::Emission;
    effects->rearMirrorLeft = Lamp("MirrorLeft");
    effects->rearMirrorRight = Lamp("MirrorRight");
    effects->leftRearviewEnabledMat = Named("left live");
    effects->leftRearviewDisabledMat = Named("left off");
    effects->rightRearviewEnabledMat = Named("right live");
    effects->rightRearviewDisabledMat = Named("right off");
    auto* left = engine::GameObject::Create("RearCameraLeft", &bus->transform())->AddComponent<engine::Camera>();
    auto* right = engine::GameObject::Create("RearCameraRight", &bus->transform())->AddComponent<engine::Camera>();
    effects->rearCameraLeft = left;
    effects->rearCameraRight = right;
    Step();
    EXPECT_EQ(effects->rearMirrorLeft->sharedMaterial()->name, "left off");
    EXPECT_EQ(effects->rearMirrorRight->sharedMaterial()->name, "right live");
    EXPECT_FALSE(left->gameObject().activeSelf()) << "outside the driver's view both cameras rest";
    EXPECT_FALSE(right->gameObject().activeSelf());
    // The test gave this object only a Camera, so the MirrorCamera found here was added while the
    // effects were set up. The assertion stops the test before the next line could use a null
    // pointer.
    ASSERT_NE(right->GetComponent<MirrorCamera>(), nullptr);
    EXPECT_EQ(right->GetComponent<MirrorCamera>()->num, 1);

    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DriverView));
    EXPECT_FALSE(left->gameObject().activeSelf()) << "the left mirror is off in the settings";
    EXPECT_TRUE(right->gameObject().activeSelf());
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DeckView));
    EXPECT_FALSE(right->gameObject().activeSelf());

    // EnableRearviewMirror is told which sides to enable but not which view is active, so the
    // driver view is set on the camera controller before the call.
    cameraController->mode = VehicleCameraMode::DriverView;
    effects->EnableRearviewMirror(true, true);
    EXPECT_EQ(effects->rearMirrorLeft->sharedMaterial()->name, "left live");
    EXPECT_TRUE(left->gameObject().activeSelf());

    // Shutting down is lasting: the same call that switched the left mirror to its live material
    // above has no effect on it afterwards.
    effects->ShutdownMirror();
    EXPECT_TRUE(log.Contains("Set left material jadi kosong Bus"));
    EXPECT_EQ(effects->rearMirrorLeft->sharedMaterials().size(), 1u);
    EXPECT_EQ(effects->rearMirrorLeft->sharedMaterial()->name, "left off");
    effects->EnableRearviewMirror(true, true);
    EXPECT_EQ(effects->rearMirrorLeft->sharedMaterial()->name, "left off") << "a shut-down mirror stays off";

    input->IsControllable = false;
    // SmoothFollow is not the driver view, so a controllable bus would put the right camera to
    // rest here, as DeckView did above. A camera that is still active shows that the event was
    // ignored.
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::SmoothFollow));
    EXPECT_TRUE(right->gameObject().activeSelf()) << "a bus without player input ignores camera changes";
}

TEST_F(ZORVEKVehicleVisualEffectsTest, WipersSweepByModeAndReportTheirBands) {
    MakeBus(MachineController::Series::New);
    auto* leftArm = engine::GameObject::Create("LeftWiper", &bus->transform());
    auto* rightArm = engine::GameObject::Create("RightWiper", &bus->transform());
    effects->leftWiper = leftArm;
    effects->rightWiper = rightArm;
    // The curve scales the end rotation of 90 degrees about z: 0 at the start, 1 at the middle and
    // 0 again at the end. One sweep thus goes out and back and finishes at the resting angle.
    effects->lTurnCurve = effects->rTurnCurve = engine::AnimationCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    effects->lLocalRotationEnd = effects->rLocalRotationEnd = {0, 0, 90};
    effects->rainDropMaterial = engine::Material::FromShaderName("Custom/WindscreenRain");
    effects->rainDropsBuffer = std::make_shared<engine::RenderTexture>(16, 16, 0);
    Step();
    ASSERT_EQ(effects->wipers.size(), 2u) << "no top wiper: left and right only";
    EXPECT_EQ(effects->rainDropMaterial->GetFloat("_LWiperTo"), 0.0f) << "a wiper that never moved reports 0 .. 0";

    Press(machine->wiperKey);  // intermittent
    ASSERT_EQ(machine->wiperMode, MachineController::Wiper::Intermittent);
    // A sweep lasts about 2 s, so 1 s after the key press the curve is near its peak.
    StepSeconds(1.0f);
    EXPECT_NEAR(AboutZ(leftArm->transform()), 90.0f, 6.0f) << "half way through the sweep: full deflection";
    // At 2.1 s the sweep is over. The pause runs until about 3 s, so the check at 2.9 s still
    // finds the arm at rest, and at 3.5 s the next sweep is well under way.
    StepSeconds(1.1f);
    EXPECT_NEAR(AboutZ(leftArm->transform()), 0.0f, 1.0f);
    const engine::Quaternion resting = leftArm->transform().localRotation();
    StepSeconds(0.8f);
    EXPECT_EQ(leftArm->transform().localRotation(), resting) << "intermittent: still for 1 s after a sweep";
    StepSeconds(0.6f);
    EXPECT_GT(AboutZ(leftArm->transform()), 10.0f) << "then the next sweep";

    Press(machine->wiperKey);  // medium
    Press(machine->wiperKey);  // off, in the middle of a sweep: it finishes
    ASSERT_EQ(machine->wiperMode, MachineController::Wiper::Off);
    // The arm is about half a second into a sweep when the mode reaches Off, so 2.5 s is more than
    // the rest of that sweep needs, and the arm must end at 0 and not freeze halfway.
    StepSeconds(2.5f);
    EXPECT_NEAR(AboutZ(leftArm->transform()), 0.0f, 1.0f);
    const float from = effects->rainDropMaterial->GetFloat("_RWiperFrom"), to = effects->rainDropMaterial->GetFloat("_RWiperTo");
    EXPECT_NEAR(from, 0.01f, 1e-4f);
    EXPECT_NEAR(to, 0.01f, 1e-4f) << "a wiper resting at 0 reports 0.01 .. 0.01";
    // Without a top wiper the shader property may be absent or zero; either counts as no band
    // reported.
    EXPECT_FALSE(effects->rainDropMaterial->HasProperty("_TWiperTo") &&
                 effects->rainDropMaterial->GetFloat("_TWiperTo") != 0.0f);

    // Dry: the drying pass runs every 0.06 s, the drop pass never.
    const long before = effects->rainDropsBuffer->passesDrawn();
    // Ten drying passes are expected, as 0.6 s divided by 0.06 s is 10; the tolerance of 1 allows
    // for where the interval begins.
    StepSeconds(0.6f);
    const long drawn = effects->rainDropsBuffer->passesDrawn() - before;
    // The buffer keeps a limited number of passes. The loop below steps back by the number drawn
    // from the end of the list, which is valid only while all of them are still kept.
    ASSERT_LT(drawn, static_cast<long>(engine::RenderTexture::kKeptPasses));
    int drying = 0, drops = 0;
    const auto& passes = effects->rainDropsBuffer->materialPasses();
    // Pass 1 is counted as drying and any other pass as drops, so an unexpected pass would fail
    // the drops check.
    for (auto it = passes.end() - drawn; it != passes.end(); ++it) ++(it->pass == 1 ? drying : drops);
    EXPECT_NEAR(drying, 10, 1);
    EXPECT_EQ(drops, 0);
}

TEST_F(ZORVEKVehicleVisualEffectsTest, NeedlesFollowTheSpeedAndTheEngine) {
    MakeBus(MachineController::Series::New);
    auto* speedo = engine::GameObject::Create("Speedometer", &bus->transform());
    auto* rev = engine::GameObject::Create("Rpm", &bus->transform());
    effects->speedometer = &speedo->transform();
    effects->speedoActiveAxis = {0, 0, 1};
    // The angle is the lowest value plus step times the reading. At 46.8 that gives -100 + 2 *
    // 46.8 = -6.4 degrees.
    effects->speedoMinValue = -100.0f;
    effects->speedoMaxValue = 100.0f;
    effects->speedoStep = 2.0f;
    effects->rpm = &rev->transform();
    effects->rpmActiveAxis = {1, 0, 0};
    effects->rpmMinValue = 10.0f;
    effects->rpmMaxValue = 80.0f;
    effects->rpmStep = 0.01f;
    Step();
    EXPECT_NEAR(AboutZ(speedo->transform()), -100.0f, 0.01f) << "at a standstill: the lowest angle";
    body->SetVelocity({0, 0, 10});  // 36 km/h, shown with the 1.3 markup: 46.8
    // The same rule gives the rev needle 10 + 0.01 * 2000 = 30 degrees. At 20000 it would be 210,
    // which the highest value cuts to 80.
    audio->m_engineRpm = 2000.0f;
    Step(2);
    EXPECT_NEAR(AboutZ(speedo->transform()), -100.0f + 2.0f * 46.8f, 0.5f);
    EXPECT_NEAR(rev->transform().localEulerAngles().x, 30.0f, 0.01f);
    audio->m_engineRpm = 20000.0f;
    Step();
    EXPECT_NEAR(rev->transform().localEulerAngles().x, 80.0f, 0.01f) << "never past the highest angle";
}

TEST_F(ZORVEKVehicleVisualEffectsTest, ObjectModeLampsAndEmissionLevels) {
    MakeBus(MachineController::Series::New);
    effects->lightingMode = ZORVEKVehicleVisualEffects::LightMode::Object;
    auto* bodyLamps = Lamp("Body");
    // The order matters: the light indices below point into this list, with paint at 0, city at 1
    // and brake at 2. Paint has no index and must therefore stay without emission.
    bodyLamps->SetSharedMaterials({Named("paint"), Named("city"), Named("brake")});
    effects->bodyRenderer = bodyLamps;
    effects->cityLightIndex = 1;
    effects->brakeLightIndex = 2;
    effects->turnLeftSignal = engine::GameObject::Create("TurnLeft", &bus->transform());
    effects->turnRightSignal = engine::GameObject::Create("TurnRight", &bus->transform());
    effects->turnLeftSignal->SetActive(false);
    effects->turnRightSignal->SetActive(false);
    // The lighting mode was changed after the bus was made, and switching the component off and on
    // makes it apply the material keywords again.
    effects->SetEnabled(false);
    effects->SetEnabled(true);  // enabled again: the keywords of the chosen mode
    Step();
    const auto& slots = bodyLamps->materials();
    EXPECT_FALSE(slots[0]->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(slots[1]->IsKeywordEnabled("_EMISSION") && slots[2]->IsKeywordEnabled("_EMISSION"));
    // Brake and city lamps get different levels, so each slot can be seen to take only its own:
    // full red for On, an alpha of 0.6 for Tail.
    effects->SetBrakeLights("On");
    effects->SetCityLights("Tail");
    EXPECT_EQ(slots[2]->GetColor("_EmissionColor").r, 1.0f);
    EXPECT_NEAR(slots[1]->GetColor("_EmissionColor").a, 0.6f, 1e-6f);
    effects->SetBrakeLights("Bright");
    EXPECT_EQ(slots[2]->GetColor("_EmissionColor").r, 1.0f) << "a level the map lacks changes nothing";

    // The reverse signal uses both turn lamps. With the last argument false they do not blink, so
    // both are still lit half a second later.
    effects->TurnSignal(VehicleState::SIGNAL_REVERSE, true, false);
    EXPECT_TRUE(effects->turnLeftSignal->activeSelf() && effects->turnRightSignal->activeSelf()) << "steady";
    StepSeconds(0.5f);
    EXPECT_TRUE(effects->turnLeftSignal->activeSelf() && effects->turnRightSignal->activeSelf());
    // The reverse signal is ended first, so the lamp state checked next comes from the right
    // signal alone.
    effects->TurnSignal(VehicleState::SIGNAL_REVERSE, false, false);
    effects->TurnSignal(VehicleState::SIGNAL_RIGHT, true, true);
    EXPECT_TRUE(effects->turnRightSignal->activeSelf());
    auto* relaySource = engine::GameObject::Create("Relay", &bus->transform())->AddComponent<engine::AudioSource>();
    audio->turnSignal.turnSignalAudioSource = engine::Ref<engine::AudioSource>(relaySource);
    audio->turnSignal.signalTikClip = Cue("tik");
    audio->turnSignal.signalTokClip = Cue("tok");
    busgame::test::OneShotCounter relay(*relaySource);
    relay.clipA = audio->turnSignal.signalTikClip;
    relay.clipB = audio->turnSignal.signalTokClip;
    // Adding 0.999 before the cut rounds a part frame up: 20.3 frames become 21, while an exact 20
    // stays 20.
    for (int frame = 0; frame < static_cast<int>(0.4f / kDt + 0.999f); ++frame) {
        Step();
        relay.Sample();
    }
    // The sum is checked because either clip may come first; what counts is two relay clicks
    // within 0.4 s of blinking.
    EXPECT_EQ(relay.countA + relay.countB, 2);
    effects->TurnSignal(VehicleState::SIGNAL_RIGHT, false, true);
    EXPECT_FALSE(effects->turnRightSignal->activeSelf());

    effects->lightingMode = ZORVEKVehicleVisualEffects::LightMode::Emission;
    // Clearing the log ensures that the message found below comes from this call. No reverse light
    // was assigned, so emission mode has nothing to light and reports it.
    log.Clear();
    effects->TurnSignal(VehicleState::SIGNAL_REVERSE, true, false);
    EXPECT_TRUE(log.Contains("Rear Reverse Light is missing!"));
}

}  // namespace
