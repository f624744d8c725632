/*
 * Runs the wipers frame by frame and checks the arms' motion by sampling angles, and the rain by
 * looking at the material passes drawn into the drop buffer. The fixture registers settings with
 * the stroke curves and drop materials, then links a VehicleWipers component and two arms to one
 * vehicle. Tests change the switch, pause, speed and rain fields on that component and let time
 * pass. Arm timing is judged by counting peaks in the sampled angles, so it does not depend on the
 * exact frame in which a stroke starts.
 */
#include "game/garage/mod/VehicleWipers.hpp"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/EngineFixture.hpp"

using Type = VehiclePart::PartType;

namespace {

// A vehicle with two wiper arms that turn 80 degrees at the top of a stroke, out and back, and a
// windscreen; the settings asset holds the curves, the drop materials and three drop patterns.
class VehicleWipersTest : public busgame::test::EngineFixture {
protected:
    // The settings must be registered before the arms and the glass are prepared.
    VehicleWipersTest() {
        settings = std::make_shared<VehicleSettings>();
        // Stroke progress runs from 0 to 1 and the value is the share of the arm's full turn: 0 at
        // rest, 1 halfway, 0 again at the end. With an 80 degree turn the arm is at 80 degrees in
        // the middle of its stroke.
        settings->leftCurve = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
        settings->rightCurve = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
        settings->rainDropsBuffer = std::make_shared<engine::RenderTexture>(16, 16);
        settings->rainDropMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Custom/WindscreenRain"));
        settings->rainClearMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        settings->glassMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Custom/WindscreenRain"));
        for (int i = 0; i < 3; ++i) {
            auto pattern = std::make_shared<engine::Texture2D>(2, 2);
            // The numbered name lets the rain test tell which pattern was chosen.
            pattern->name = "drops" + std::to_string(i);
            settings->rainDropsDensityTextures.push_back(pattern);
        }
        VehicleSettings::RegisterResource(settings);
        // Lets go of settings held from an earlier test, so the next use finds these.
        VehicleSettings::Unload();

        root = engine::GameObject::Create("Coach");
        vehicle = root->AddComponent<ZVKVehicle>();
        wipers = engine::GameObject::Create("Wipers", &root->transform())->AddComponent<VehicleWipers>();
        vehicle->wipers = wipers;
        left = Arm(Type::Wiper_Left, -0.5f);
        right = Arm(Type::Wiper_Right, 0.5f);
        Step();
    }
    ~VehicleWipersTest() override {
        VehicleSettings::RegisterResource(nullptr);
        VehicleSettings::Unload();
    }
    // Makes one arm and returns it ready to move. Its type, vehicle and 80 degree turn about z are
    // set before PrepareVehicleConstruction.
    WiperVehiclePart* Arm(Type type, float x) {
        auto* object = engine::GameObject::Create(type == Type::Wiper_Left ? "Wiper_L" : "Wiper_R", &root->transform());
        object->transform().SetLocalPosition({x, 1.2f, 5.0f});
        auto* part = static_cast<WiperVehiclePart*>(VehiclePart::AddPartComponentMatchedType(*object, type));
        part->partType = type;
        part->vehicle = vehicle;
        part->SetRotationShift({0, 0, 80});
        part->PrepareVehicleConstruction();
        return part;
    }
    // Euler angles may be reported from 0 to 360, so a small backward turn can appear as 350; this
    // maps it to -10 and keeps values near rest close to zero.
    static float Angle(const WiperVehiclePart* arm) {
        const float z = arm->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // The left arm's angle every 0.1 s for the given time.
    std::vector<float> Sweep(float seconds) {
        // Six steps make 0.1 s at 60 steps a second. The 0.5 rounds the sample count, so 6.0 s
        // gives 60 samples, and sample i is taken at (i + 1) / 10 s after the call.
        std::vector<float> angles;
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            Step(6);
            angles.push_back(Angle(left));
        }
        return angles;
    }

    std::shared_ptr<VehicleSettings> settings;
    engine::GameObject* root = nullptr;
    ZVKVehicle* vehicle = nullptr;
    VehicleWipers* wipers = nullptr;
    WiperVehiclePart* left = nullptr;
    WiperVehiclePart* right = nullptr;
};

// Counts tops above 60 degrees. The comparison is "not lower" on the left and "higher" on the
// right, so a flat top counts once: in 72, 80, 80, 72 just the second 80 qualifies. The first and
// last samples are not counted, as they lack a neighbour.
int Strokes(const std::vector<float>& angles) {
    int peaks = 0;
    for (std::size_t i = 1; i + 1 < angles.size(); ++i)
        if (angles[i] > 60.0f && angles[i] >= angles[i - 1] && angles[i] > angles[i + 1]) ++peaks;
    return peaks;
}

}  // namespace

// Strokes of 2 s reach their tops 1, 3 and 5 s after switching on, which makes three in 6 s of
// samples.
TEST_F(VehicleWipersTest, ArmsSweepOutAndBackInTwoSecondStrokes) {
    EXPECT_FLOAT_EQ(Angle(left), 0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(Angle(left), 0.0f) << "wipers off: the arms rest";
    wipers->SetIsOn(true);
    const std::vector<float> angles = Sweep(6.0f);
    EXPECT_EQ(Strokes(angles), 3) << "back-to-back strokes without a pause";
    // Index 9 is the tenth sample, taken 1.0 s after the start. The tolerance allows for a stroke
    // that begins a frame or so late.
    EXPECT_NEAR(angles[9], 80.0f, 8.0f) << "top of the first stroke after 1 s";
    EXPECT_NEAR(Angle(right), Angle(left), 1e-3f) << "the right arm follows its own curve";
}

// A 2 s stroke with a 1 s rest repeats every 3 s, so the tops within 6 s lie near 1 s and 4 s. At
// speed 0.25 a stroke takes 1 / 0.25 = 4 s, and 8 s hold two of them.
TEST_F(VehicleWipersTest, APauseRestsOneSecondAfterEachStrokeAndSpeedSetsTheStroke) {
    wipers->SetIsOn(true);
    wipers->pause = 1.0f;
    EXPECT_EQ(Strokes(Sweep(6.0f)), 2) << "2 s stroke, 1 s rest";
    wipers->pause = 0.0f;
    wipers->speed = 0.25f;
    Sweep(1.0f);  // the rest and stroke in progress end
    const std::vector<float> slow = Sweep(8.0f);
    EXPECT_EQ(Strokes(slow), 2) << "4 s strokes at speed 0.25";
}

// Switching off after 30 steps, 0.5 s, catches the arm on its way out. It must still reach the top
// and come back; the 4 s watched afterwards leave room for another stroke, which must not start.
TEST_F(VehicleWipersTest, ASwitchedOffStrokeFinishesAndNoNewOneBegins) {
    wipers->SetIsOn(true);
    Step(30);
    wipers->SetIsOn(false);
    const std::vector<float> after = Sweep(4.0f);
    EXPECT_GT(*std::max_element(after.begin(), after.end()), 60.0f) << "the stroke went on to its top";
    EXPECT_NEAR(after.back(), 0.0f, 1.0f);
    EXPECT_EQ(Strokes(after), 1);
}

// Follows the rain from a dry screen through three rain strengths to a moving arm. Pass 0 of the
// rain material adds drops and pass 1 dries them, so the checks tell the two apart by pass number.
TEST_F(VehicleWipersTest, RainAddsDropsFromTheClampedPatternAndTheArmsDryTheirPath) {
    auto* glass = engine::GameObject::Create("Windscreen", &root->transform());
    glass->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad();
    auto plain = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    auto* renderer = glass->AddComponent<engine::MeshRenderer>();
    // Two material slots are filled to show that preparing the part replaces each of them, not
    // just the first.
    renderer->SetSharedMaterials({plain, plain});
    auto* part = VehiclePart::AddPartComponentMatchedType(*glass, Type::RainGlass);
    part->vehicle = vehicle;
    part->PrepareVehicleConstruction();
    EXPECT_EQ(renderer->sharedMaterials()[0], settings->glassMaterial);
    EXPECT_EQ(renderer->sharedMaterials()[1], settings->glassMaterial);

    const auto passes = [&]() -> const auto& { return settings->rainDropsBuffer->materialPasses(); };
    // The fixture has already run a frame, so drying is counted from here. In 0.5 s a pass every
    // 0.06 s makes about eight, and seven leaves room for where the first one falls.
    const long atStart = settings->rainDropsBuffer->passesDrawn();
    StepSeconds(0.5f);
    for (const auto& pass : passes())
        EXPECT_FALSE(pass.pass == 0 && pass.material.shaderName() == "Custom/WindscreenRain") << "no drops without rain";
    EXPECT_GE(settings->rainDropsBuffer->passesDrawn() - atStart, 7) << "drying every 0.06 s";

    struct Case {
        int force;
        const char* pattern;
    };
    // There are three patterns, so the usable indices are 0 to 2: a force of 5 is limited to 2, -1
    // is raised to 0, and 1 is used as it is.
    for (const Case c : {Case{5, "drops2"}, Case{-1, "drops0"}, Case{1, "drops1"}}) {
        wipers->rainIsOn = true;
        wipers->rainForce = c.force;
        StepSeconds(0.2f);
        // The loop keeps the last match in the list, so the check looks at this case's drops
        // rather than an earlier one's. The pointer refers into the buffer's own list and is used
        // before another step draws to it.
        const engine::RenderTexture::MaterialPass* drop = nullptr;
        for (const auto& pass : passes())
            if (pass.pass == 0) drop = &pass;
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->material.GetTexture("_RainTex")->name, c.pattern) << c.force;
    }
    wipers->SetIsOn(true);
    // Half a second is a quarter of a 2 s stroke, so the arm is still moving outwards and the end
    // of its dried path lies beyond the start.
    StepSeconds(0.5f);
    const engine::RenderTexture::MaterialPass* dry = nullptr;
    for (const auto& pass : passes())
        if (pass.pass == 1) dry = &pass;
    ASSERT_NE(dry, nullptr);
    EXPECT_GT(dry->material.GetFloat("_RWiperTo"), dry->material.GetFloat("_RWiperFrom")) << "the arm swept a path";
}
