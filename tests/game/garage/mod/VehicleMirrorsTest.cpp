/*
 * Steps frames of a small scene and reads both the camera switches and the pixels they leave
 * behind, to check which mirror is drawn and what it shows. The fixture registers a settings
 * asset, then builds a vehicle that holds a VehicleMirrors component between two coloured walls.
 * Tests add mirror parts to that vehicle, change the wanted set on the shared component, step, and
 * judge each picture by its centre pixel. A green centre means the camera drew the view behind,
 * red would mean the view ahead, and black means cleared or not drawn.
 */
#include "game/garage/mod/VehicleMirrors.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/garage/mod/MirrorVehiclePart.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

using Type = VehiclePart::PartType;

namespace {

// A vehicle facing +z with mirror surfaces at its front corners, a green wall 15 m behind it and a red
// one 15 m ahead. Each mirror camera is placed at its surface looking back.
class VehicleMirrorsTest : public busgame::test::EngineFixture {
protected:
    // Bit 9 is the one cleared from the mirror cameras' culling mask, so AddMirror has to put its
    // surfaces on this same layer. If the two differed, a surface could stand in its own camera's
    // view.
    static constexpr int kSurfaceLayer = 9;
    // The settings go in before any mirror part is prepared, and the vehicle is linked to its
    // mirrors before AddMirror hands that vehicle to a part.
    VehicleMirrorsTest() {
        auto settings = std::make_shared<VehicleSettings>();
        settings->mirrorMaterialShader = engine::Shader::Find("Unlit/Texture");
        // Replaces the default of 128; Centre takes the size from the buffer, so it does not
        // depend on this number.
        settings->bufferSize = 32;
        // Mirror cameras see the road, not the mirror surfaces (on their own layer).
        settings->cameraCullingMask = ~(1 << kSurfaceLayer);
        VehicleSettings::RegisterResource(settings);
        // Drops an asset that is already held, so that the next use looks up the one just
        // registered. Without this a held asset would go on being returned.
        VehicleSettings::Unload();

        root = engine::GameObject::Create("Coach");
        vehicle = root->AddComponent<ZVKVehicle>();
        mirrors = engine::GameObject::Create("Mirrors", &root->transform())->AddComponent<VehicleMirrors>();
        vehicle->mirrors = mirrors;
        // The box is centred on the given point and is 1 m thick, so the side facing the vehicle
        // lies at z = -14.5.
        Wall({0, 1, -15}, engine::Color(0.1f, 0.9f, 0.1f, 1));
        Wall({0, 1, 15}, engine::Color(0.9f, 0.1f, 0.1f, 1));
    }
    // The registered asset and the held one are static and outlive the fixture, so both are
    // cleared for the tests that follow.
    ~VehicleMirrorsTest() override {
        VehicleSettings::RegisterResource(nullptr);
        VehicleSettings::Unload();
    }
    // Puts a 40 x 20 x 1 m box at a world position. Its unlit shader keeps the drawn colour
    // independent of lighting, which lets Green and Black compare pixels with fixed limits.
    static void Wall(engine::Vector3 at, engine::Color color) {
        auto* wall = engine::GameObject::Create("Wall");
        wall->transform().SetPosition(at);
        wall->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box({40, 20, 1});
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        material->SetColor(color);
        wall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    // Builds a mirror surface 2 m ahead of the root and the part that drives it. The type, vehicle
    // and camera pose are set before PrepareVehicleConstruction, since the tests read part->mirror
    // right after this returns. The camera sits at z = 1.9, 0.1 m behind the surface at z = 2.0,
    // and is turned 180 degrees about y so that it looks towards -z and the green wall.
    MirrorVehiclePart* AddMirror(Type type, float x) {
        auto* surface = engine::GameObject::Create(type == Type::Mirror_Left ? "Mirror_L" : "Mirror_R", &root->transform());
        surface->transform().SetLocalPosition({x, 1.5f, 2.0f});
        surface->SetLayer(kSurfaceLayer);
        surface->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad({0.4f, 0.4f});
        auto plain = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        surface->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({plain, plain});
        auto* part = static_cast<MirrorVehiclePart*>(VehiclePart::AddPartComponentMatchedType(*surface, type));
        part->partType = type;
        part->vehicle = vehicle;
        part->cameraPosition = {x, 1.5f, 1.9f};
        part->cameraRotation = {0, 180, 0};
        part->PrepareVehicleConstruction();
        return part;
    }
    // The centre colour of a mirror's picture, drawn as the frame leaves it.
    static engine::Color Centre(const VehicleMirrors::Mirror& mirror) {
        // The pixels are one flat array of rows. With a 32 x 32 buffer the index is 16 * 32 + 16 =
        // 528, the pixel just past the exact middle.
        const auto& pixels = mirror.buffer->pixels();
        const int size = mirror.buffer->width();
        return pixels[static_cast<std::size_t>(size / 2 * size + size / 2)].ToColor();
    }
    // The limits accept the rear wall (0.1, 0.9, 0.1) and reject both the front wall (0.9, 0.1,
    // 0.1) and a black picture.
    static bool Green(engine::Color c) { return c.g > 0.6f && c.r < 0.3f; }
    // Even the weak red and blue of the green wall, 0.1 each, are above this limit, so a picture
    // of either wall is not taken for black.
    static bool Black(engine::Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

    engine::GameObject* root = nullptr;
    ZVKVehicle* vehicle = nullptr;
    VehicleMirrors* mirrors = nullptr;
};

}  // namespace

// With both mirrors wanted, the frames are shared out: one camera is on in each frame, yet after
// six frames both pictures show the rear wall.
TEST_F(VehicleMirrorsTest, BothMirrorsShowTheRoadBehindRenderedInTurn) {
    MirrorVehiclePart* left = AddMirror(Type::Mirror_Left, -1.2f);
    MirrorVehiclePart* right = AddMirror(Type::Mirror_Right, 1.2f);
    ASSERT_NE(left->mirror, nullptr);
    EXPECT_EQ(left->mirror->camera->gameObject().name(), "Mirror_L_mirror");
    // The camera's position is compared in local space, because the part gives it relative to the
    // vehicle.
    EXPECT_EQ(left->mirror->camera->transform().localPosition(), engine::Vector3(-1.2f, 1.5f, 1.9f));
    std::vector<int> enabledPerFrame;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        enabledPerFrame.push_back(left->mirror->camera->enabled() + right->mirror->camera->enabled());
        // Two booleans that differ mean exactly one camera is on, which rules out both being on
        // and both being off.
        EXPECT_NE(left->mirror->camera->enabled(), right->mirror->camera->enabled()) << frame;
        // The colours are dropped here and checked after the loop, since in the first frame one of
        // the two cameras has not had its turn yet.
        Centre(*left->mirror);
        Centre(*right->mirror);
    }
    EXPECT_TRUE(Green(Centre(*left->mirror)));
    EXPECT_TRUE(Green(Centre(*right->mirror)));

    // The driver sees the picture on the surface itself.
    auto* eye = engine::GameObject::Create("Eye");
    // Passing false keeps the local pose instead of the world pose. The eye then looks along +z
    // from z = 1.2 at the surface 0.8 m ahead, with the red wall further on in the same direction,
    // so a surface that failed to show its picture could not give green.
    eye->transform().SetParent(&root->transform(), false);
    eye->transform().SetLocalPosition({-1.2f, 1.5f, 1.2f});
    const engine::Texture2D seen = busgame::test::DrawCamera(*eye->AddComponent<engine::Camera>(), 40, 40);
    EXPECT_TRUE(Green(seen.GetPixel(20, 20))) << "the left mirror shows the green wall behind, not the red ahead";
}

// With one mirror switched off there is nothing to take turns with, so the other camera must be on
// in every frame rather than every second one.
TEST_F(VehicleMirrorsTest, OnlyTheWantedMirrorIsRenderedEveryFrame) {
    MirrorVehiclePart* left = AddMirror(Type::Mirror_Left, -1.2f);
    MirrorVehiclePart* right = AddMirror(Type::Mirror_Right, 1.2f);
    mirrors->enabledMirrors.left = false;
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_TRUE(right->mirror->camera->enabled()) << frame;
        EXPECT_FALSE(left->mirror->camera->enabled()) << frame;
        Centre(*right->mirror);
    }
    EXPECT_TRUE(Green(Centre(*right->mirror)));
    // The unwanted mirror still has a buffer that can be read, and it holds black because its
    // camera was off in each of the five frames.
    EXPECT_TRUE(Black(Centre(*left->mirror)));
}

// Covers two changes made while running: dropping one mirror from the wanted set, and then
// switching off rendering altogether.
TEST_F(VehicleMirrorsTest, ChangingTheWantedSetBlacksOutEveryMirrorOnce) {
    MirrorVehiclePart* left = AddMirror(Type::Mirror_Left, -1.2f);
    MirrorVehiclePart* right = AddMirror(Type::Mirror_Right, 1.2f);
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        Centre(*left->mirror);
        Centre(*right->mirror);
    }
    // The picture must be green before the change, or finding it green at the end would not show
    // that drawing went on.
    ASSERT_TRUE(Green(Centre(*left->mirror)));
    mirrors->enabledMirrors.right = false;
    // Gives the change three frames to take effect: the right picture, drawn during the loop
    // above, has to be wiped and then left alone.
    Step(3);
    EXPECT_TRUE(Black(Centre(*right->mirror))) << "the mirror turned off is cleared and stays so";
    Step();
    EXPECT_TRUE(Green(Centre(*left->mirror))) << "the one still wanted is drawn again";

    // Forced off: no camera at all, and the pictures stay as they were.
    mirrors->enabledMirrors.forceNotRender = true;
    // One frame passes unchecked so that the new flag can be picked up; from the next one on both
    // cameras must be off.
    Step();
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        EXPECT_FALSE(left->mirror->camera->enabled());
        EXPECT_FALSE(right->mirror->camera->enabled());
    }
}

// Registers a mirror directly, without a MirrorVehiclePart, under a type that is neither left nor
// right. It gets a camera and a buffer like the others, but the camera is not switched on in the
// checked frames and the picture stays black.
TEST_F(VehicleMirrorsTest, AMirrorOfAnotherTypeIsNeverRendered) {
    auto other = mirrors->RegisterMirror(engine::GameObject::Create("Odd", &root->transform()), Type::Glass);
    Step(2);
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        EXPECT_FALSE(other->camera->enabled());
    }
    EXPECT_TRUE(Black(Centre(*other)));
}
