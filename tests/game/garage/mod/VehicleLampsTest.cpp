/*
 * Sets up a coach with small red lamp quads before a camera and judges the lamps by the picture: a
 * test changes switches, driver input or the coach's place, steps a frame and compares the red at
 * each lamp with an earlier reading. AddLamp builds the quads and Reds draws and samples them, so
 * a lamp's slot number in AddLamp is also its index in the result. The picture tests step once
 * before the first reading, which serves as the unlit level. The last two tests need no picture
 * and read the signal switch and the blink relay of VehicleLamps directly.
 */
#include "game/garage/mod/VehicleLamps.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/VehicleLights.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

using Type = VehiclePart::PartType;

namespace {

// A vehicle seen from behind by a camera: one small lamp quad per lamp type side by side at x = 0, 1, 2...
class VehicleLampsTest : public busgame::test::EngineFixture {
protected:
    VehicleLampsTest() {
        auto settings = std::make_shared<VehicleSettings>();
        settings->lampsShader = engine::Shader::Find("Custom/VehicleLamp");
        auto glow = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGB24, false);
        // One colour for each of the 2 by 2 pixels, since SetPixels takes the whole texture.
        const std::vector<engine::Color> grey(4, engine::Color(0.4f, 0.4f, 0.4f, 1));
        glow->SetPixels(grey);
        glow->Apply();
        settings->defaultGlowTexture = glow;
        // The settings are registered through static calls and so outlive this object. They are in
        // place before any lamp is built, and the destructor registers null and unloads again so
        // that no later test meets them.
        VehicleSettings::RegisterResource(settings);
        VehicleSettings::Unload();

        root = engine::GameObject::Create("Coach");
        vehicle = root->AddComponent<ZVKVehicle>();
        vehicle->controller = root->AddComponent<engine::VehicleController>();
        lamps = engine::GameObject::Create("Lamps", &root->transform())->AddComponent<VehicleLamps>();
        lamps->vehicle = vehicle;
        vehicle->lamps = lamps;
        auto* lightsObject = engine::GameObject::Create("Lights", &root->transform());
        lights = lightsObject->AddComponent<VehicleLights>();
        lights->near = engine::GameObject::Create("Near", &lightsObject->transform())->AddComponent<engine::Light>();
        lights->far = engine::GameObject::Create("Far", &lightsObject->transform())->AddComponent<engine::Light>();
        vehicle->lights = lights;

        eye = engine::GameObject::Create("Eye");
        // Behind the coach and in front of slot 3, so the slots from 0 on lie to both sides of the
        // picture's middle.
        eye->transform().SetPosition({3.0f, 0.0f, -6.0f});
        camera = eye->AddComponent<engine::Camera>();
    }
    ~VehicleLampsTest() override {
        VehicleSettings::RegisterResource(nullptr);
        VehicleSettings::Unload();
    }

    // A red lamp of that type at slot x, built as the assembly builds it.
    void AddLamp(Type type, int x) {
        auto* object = engine::GameObject::Create("Lamp" + std::to_string(x), &root->transform());
        object->transform().SetLocalPosition({static_cast<float>(x), 0.0f, 0.0f});
        // Half a turn about the vertical makes the quad face backwards, to the camera.
        object->transform().SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
        object->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad({0.8f, 0.8f});
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
        material->SetColor(engine::Color(1.0f, 0.1f, 0.1f, 1));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        // The part is added once mesh and material are on the object, and the part class follows
        // from the type, as in the assembly of a real model.
        VehiclePart* part = VehiclePart::AddPartComponentMatchedType(*object, type);
        part->partType = type;
        part->vehicle = vehicle;
        // Last, when the part knows its type and its vehicle.
        part->PrepareVehicleConstruction();
    }
    // The red of the pixel at the centre of each slot, as the camera shows it now.
    std::vector<float> Reds(int slots) {
        // Where each slot is in a picture of this size: the camera is given a target of it first.
        camera->targetTexture = std::make_shared<engine::RenderTexture>(140, 40);
        // Slots are given in the coach's own space and projected anew at each call, so the samples
        // still hit the lamps after coach or camera has moved.
        std::vector<engine::Vector3> points;
        for (int x = 0; x < slots; ++x)
            points.push_back(camera->WorldToViewportPoint(root->transform().TransformPoint({static_cast<float>(x), 0, 0})));
        // Drawn at the size of the target set above; with other proportions the projected points
        // would not fit the picture.
        const engine::Texture2D picture = busgame::test::DrawCamera(*camera, 140, 40);
        std::vector<float> reds;
        // Viewport coordinates run from 0 to 1, so 0.5 across becomes pixel 70 of 140.
        for (const engine::Vector3& p : points)
            reds.push_back(picture.GetPixel(static_cast<int>(p.x * 140), static_cast<int>(p.y * 40)).r);
        return reds;
    }

    engine::GameObject* root = nullptr;
    ZVKVehicle* vehicle = nullptr;
    VehicleLamps* lamps = nullptr;
    VehicleLights* lights = nullptr;
    engine::GameObject* eye = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(VehicleLampsTest, HazardWarningBlinksBothSignalsAndTheIndicatorAtTwoHertz) {
    AddLamp(Type::Lamp_Turn_Left, 0);
    AddLamp(Type::Lamp_Turn_Right, 1);
    AddLamp(Type::Indicator_Alarm, 2);
    AddLamp(Type::Lamp_Brake, 3);
    Step();
    // Read while everything is off. A slot counts as lit when its red is more than 0.3 above this,
    // so the lamp's own red paint does not matter.
    const std::vector<float> dark = Reds(4);
    lamps->isOn.alarm = true;
    int changes = 0;
    bool lit = false;
    // Two seconds, looked at every 1/12 s: the three blink together, on and off a quarter second each.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // The relay needs every frame, but a picture is drawn for each fifth one only, which gives
        // 24 samples and about three for each quarter second.
        if (frame % 5 != 0) continue;
        const std::vector<float> now = Reds(4);
        const bool on = now[0] > dark[0] + 0.3f;
        EXPECT_EQ(now[1] > dark[1] + 0.3f, on) << frame;
        EXPECT_EQ(now[2] > dark[2] + 0.3f, on) << frame;
        EXPECT_NEAR(now[3], dark[3], 0.02f) << "the brake lamp stays dark";
        // The first sample has none before it, and the starting value of lit is no observation, so
        // it cannot count as a change.
        if (frame > 0 && on != lit) ++changes;
        lit = on;
    }
    // Two seconds hold eight quarters. Depending on where the blinking starts against the samples,
    // one change may fall outside them, so seven or eight are right.
    EXPECT_GE(changes, 7);
    EXPECT_LE(changes, 8);
}

TEST_F(VehicleLampsTest, BrakeLampsGlowFullyWhenBrakingAndHalfWithTheHeadlights) {
    AddLamp(Type::Lamp_Brake, 0);
    AddLamp(Type::Lamp_CityLight, 1);
    AddLamp(Type::Indicator_Light_Far, 2);
    Step();
    const std::vector<float> off = Reds(3);
    // Two switches that the test sets separately: isOn is for the lamps on the body, state for the
    // beams that light the road.
    lamps->isOn.headlightNear = true;
    lights->state = VehicleLights::HeadlightState::Near;
    Step();
    const std::vector<float> mid = Reds(3);
    // The headlights stay on, so the brake has to lift the lamp from its middle level, and letting
    // go has to bring back that level.
    vehicle->controller->brakeInput = 1.0f;
    Step();
    const std::vector<float> braking = Reds(3);
    vehicle->controller->brakeInput = 0.0f;
    Step();
    const std::vector<float> released = Reds(3);
    EXPECT_GT(mid[0], off[0] + 0.2f);
    EXPECT_GT(braking[0], mid[0] + 0.2f);
    EXPECT_NEAR(released[0], mid[0], 0.02f) << "back to the middle level, not off";
    EXPECT_GT(mid[1], off[1] + 0.3f) << "the city lights are on with the headlights";
    EXPECT_NEAR(mid[2], off[2], 0.02f) << "no far-light indicator for the near beam";
    EXPECT_TRUE(lights->near->enabled());
    EXPECT_FALSE(lights->far->enabled());
}

TEST_F(VehicleLampsTest, AFlashWithTheHeadlightsOffLightsTheFarBeamCityLightsAndIndicator) {
    AddLamp(Type::Lamp_CityLight, 0);
    AddLamp(Type::Indicator_Light_Far, 1);
    Step();
    const std::vector<float> off = Reds(2);
    EXPECT_FALSE(lights->far->enabled());
    // The flash is also told to lamps and beams separately. The headlight state is left alone, so
    // the far beam comes from dim, and the near beam must stay off.
    lamps->isOn.dim = true;
    lights->dim = true;
    Step();
    const std::vector<float> flash = Reds(2);
    EXPECT_GT(flash[0], off[0] + 0.3f);
    EXPECT_GT(flash[1], off[1] + 0.3f);
    EXPECT_TRUE(lights->far->enabled());
    EXPECT_FALSE(lights->near->enabled());
}

TEST_F(VehicleLampsTest, ReverseLampsNeedTheVehicleToMoveBackwards) {
    AddLamp(Type::Lamp_Reverse_Back, 0);
    Step();
    const float dark = Reds(1)[0];
    // Stays at full reverse through both halves, so the direction of movement alone decides
    // between dark and lit.
    vehicle->controller->throttleInput = -1.0f;
    // Still rolling forwards: off.
    root->transform().SetPosition(root->transform().position() + engine::Vector3(0, 0, 0.2f));
    Step();
    EXPECT_NEAR(Reds(1)[0], dark, 0.02f);
    // Back by 0.2 m within one frame. The movement is made by setting the position, and the lamp
    // has to light in the frame that follows it.
    root->transform().SetPosition(root->transform().position() + engine::Vector3(0, 0, -0.2f));
    eye->transform().SetPosition(eye->transform().position() + engine::Vector3(0, 0, -0.2f));
    Step();
    EXPECT_GT(Reds(1)[0], dark + 0.3f);
}

// The signal is cancelled in two stages: the wheel must first go past half, then come back. Here
// -0.4 is too little even after 30 frames, -0.7 is enough but cancels nothing yet, and the return
// to -0.2 switches the left signal off.
TEST_F(VehicleLampsTest, SignalsAreCancelledOnlyWhenTheWheelComesBackFromATurn) {
    AddLamp(Type::Lamp_Turn_Left, 0);
    lamps->isOn.leftSignal = true;
    vehicle->controller->steerInput = -0.4f;
    Step(30);
    EXPECT_TRUE(lamps->isOn.leftSignal) << "below half a turn the signal stays";
    vehicle->controller->steerInput = -0.7f;
    Step();
    EXPECT_TRUE(lamps->isOn.leftSignal);
    vehicle->controller->steerInput = -0.2f;
    Step();
    EXPECT_FALSE(lamps->isOn.leftSignal);
}

// One long frame of 0.6 s takes the remaining 0.1 s down to -0.5. Three intervals of 0.25 s bring
// it up to 0.25, so the time is above zero again after a single frame, however many intervals that
// frame spanned.
TEST_F(VehicleLampsTest, TheRelayAddsWholeIntervalsAndFlipsOnce) {
    lamps->turnRelayTime = 0.1f;
    const bool before = lamps->turnRelayIsOn;
    engine().Frame(0.6f);
    EXPECT_NEAR(lamps->turnRelayTime, 0.25f, 1e-4f);
    EXPECT_NE(lamps->turnRelayIsOn, before);
}
