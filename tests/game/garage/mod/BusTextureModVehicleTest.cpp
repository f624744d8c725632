// A mod vehicle's livery: the model's texture found by its exact name and replaced on the drawn coach.
#include "game/garage/mod/BusTextureModVehicle.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "content/templates/ModCoachModel.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/VehicleSteeringWheel.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Each test gets its own coach with the component under test on it. body is the material shared by
// the Body renderer, so the tests can read the texture SetLiveryTexture put there without drawing
// anything.
class BusTextureModVehicleTest : public busgame::test::EngineFixture {
protected:
    // Register comes first because LoadTemplate then asks for the coach by kTemplate. No livery
    // name is set here; a test has to give one before SetLiveryTexture can find anything.
    BusTextureModVehicleTest() {
        ModCoachModel::Register();
        coach = Instantiate(Resources::LoadTemplate(ModCoachModel::kTemplate), nullptr);
        livery = coach->AddComponent<BusTextureModVehicle>();
        body = coach->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    }
    ~BusTextureModVehicleTest() override { RenderTexture::SetActive(nullptr); }

    // One flat colour over 8 by 8 pixels, so wherever the livery shows on the coach the pixel
    // count depends on light and angle, not on a pattern.
    static std::shared_ptr<Texture2D> Paint(Color colour, const char* name) {
        auto texture = std::make_shared<Texture2D>(8, 8);
        texture->name = name;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, colour);
        texture->Apply();
        return texture;
    }

    struct Side {
        int green = 0;
        int red = 0;
    };
    /// The coach's left side as a player standing beside it sees it: how much of it is green, how much red.
    Side LookAtTheSide() {
        // The camera and sun are made on the first look and reused, so counts from several looks
        // in one test come from the same view and can be compared exactly.
        if (!camera) {
            auto* eye = GameObject::Create("Camera");
            eye->transform().SetPositionAndRotation({-11, 1.8f, 0}, Quaternion::Euler(0, 90, 0));
            camera = eye->AddComponent<Camera>();
            camera->clearFlags = CameraClearFlags::SolidColor;
            camera->backgroundColor = Color{0, 0, 0, 1};
            auto* sun = GameObject::Create("Sun");
            sun->transform().SetPositionAndRotation({-10, 10, 0}, Quaternion::Euler(30, 90, 0));
            sun->AddComponent<Light>();
        }
        Side side;
        for (const Color c : busgame::test::DrawCamera(*camera, 128, 64).GetPixels()) {
            // One channel must exceed 0.5 while the other two stay below 0.2, so the black
            // background, greys and whites count for neither side. The picked green (0.1, 0.8,
            // 0.1) counts at full brightness, but shaded to 60 percent its green is 0.48 and the
            // pixel is dropped.
            if (c.g > 0.5f && c.r < 0.2f && c.b < 0.2f) ++side.green;
            if (c.r > 0.5f && c.g < 0.2f && c.b < 0.2f) ++side.red;
        }
        return side;
    }

    GameObject* coach = nullptr;
    BusTextureModVehicle* livery = nullptr;
    std::shared_ptr<Material> body;
    Camera* camera = nullptr;
};

TEST_F(BusTextureModVehicleTest, ALiveryReplacesTheModelsTextureOnTheDrawnCoachAndNoneBringsItBack) {
    livery->liveryTextureName = "Coach_Livery";
    const auto own = std::dynamic_pointer_cast<Texture2D>(body->mainTexture());
    const Side before = LookAtTheSide();
    // An assertion that stops the test: if no red were visible to begin with, the later check for
    // zero red would pass without proving a replacement.
    ASSERT_GT(before.red, 100) << "the coach's own band";
    EXPECT_EQ(before.green, 0);

    livery->SetLiveryTexture(Paint({0.1f, 0.8f, 0.1f, 1}, "picked"));
    const Side painted = LookAtTheSide();
    // The picture has 128 x 64 = 8192 pixels, so this asks for roughly 5 percent of it to be
    // green.
    EXPECT_GT(painted.green, 400);
    EXPECT_EQ(painted.red, 0);
    EXPECT_EQ(livery->initialTexture, own);
    EXPECT_EQ(livery->usedOnMaterials->size(), 1u) << "only the body carries the livery";

    // Null means back to the model's own texture, and currentTexture then holds that texture
    // rather than null.
    livery->SetLiveryTexture(nullptr);
    const Side back = LookAtTheSide();
    EXPECT_EQ(back.green, 0);
    EXPECT_EQ(back.red, before.red);
    EXPECT_EQ(livery->currentTexture, own);
}

TEST_F(BusTextureModVehicleTest, RevertShowsTheModelsOwnTextureAndKeepsTheCurrentOne) {
    livery->liveryTextureName = ModCoachModel::kLiveryTextureName;
    auto picked = Paint({0.1f, 0.8f, 0.1f, 1}, "picked");
    livery->SetLiveryTexture(picked);
    // Unlike SetLiveryTexture(nullptr), this changes only what is shown: currentTexture still
    // names the picked one.
    livery->RevertTexture();
    EXPECT_EQ(body->mainTexture(), livery->initialTexture);
    EXPECT_EQ(livery->currentTexture, picked);
    EXPECT_EQ(LookAtTheSide().green, 0);
}

TEST_F(BusTextureModVehicleTest, OnlyTheExactNameIsFoundAndNoNameDoesNothing) {
    struct Case {
        const char* textureName;
        const char* liveryName;
        bool found;
    };
    // Capitals matter on one side only: the livery name COACH_LIVERY finds a texture named
    // coach_livery, but coach_livery does not find COACH_LIVERY. A longer name or an empty one
    // finds nothing.
    for (const Case c : {Case{"coach_livery", "COACH_LIVERY", true}, Case{"COACH_LIVERY", "coach_livery", false},
                         Case{"coach_livery", "coach_livery2", false}, Case{"coach_livery", "", false}}) {
        GameObject* other = Instantiate(Resources::LoadTemplate(ModCoachModel::kTemplate), nullptr);
        auto material = other->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
        auto own = material->mainTexture();
        own->name = c.textureName;
        auto* applier = other->AddComponent<BusTextureModVehicle>();
        applier->liveryTextureName = c.liveryName;
        auto picked = Paint({0.1f, 0.8f, 0.1f, 1}, "picked");
        applier->SetLiveryTexture(picked);
        EXPECT_EQ(material->mainTexture() == picked, c.found) << c.textureName << " / '" << c.liveryName << "'";
        // A search that finds nothing leaves initialTexture null, so it also tells whether a
        // replacement took place.
        EXPECT_EQ(applier->initialTexture != nullptr, c.found) << c.textureName << " / '" << c.liveryName << "'";
        // This depends on the livery name being non-empty, not on a match: the second and third
        // cases are changeable although their texture is not found.
        EXPECT_EQ(applier->changeableLivery(), *c.liveryName != '\0');
        DestroyImmediate(other);
    }
}

TEST_F(BusTextureModVehicleTest, ClearingLetsThePickedTextureGoAndLeavesTheCoachAsItIs) {
    livery->liveryTextureName = ModCoachModel::kLiveryTextureName;
    auto picked = Paint({0.1f, 0.8f, 0.1f, 1}, "picked");
    livery->SetLiveryTexture(picked);
    // Clearing is a routine, so it is started on the component and given a step before the result
    // is checked.
    livery->StartRoutine(livery->ClearLiveryTexture());
    Step();
    EXPECT_EQ(livery->currentTexture, nullptr);
    EXPECT_EQ(body->mainTexture(), picked) << "the materials are not touched";
}

TEST_F(BusTextureModVehicleTest, TheNameComesFromTheVehiclesLiveryTexturePart) {
    coach->AddComponent<VehicleLiveryTexture>()->liveryTextureName = ModCoachModel::kLiveryTextureName;
    // The name has to be copied before the texture is set, since the component's own name is still
    // unset and would match nothing.
    livery->CopyTextureNameFromVehicleLiveryData();
    livery->SetLiveryTexture(Paint({0.1f, 0.8f, 0.1f, 1}, "picked"));
    EXPECT_GT(LookAtTheSide().green, 400);
}

}  // namespace
