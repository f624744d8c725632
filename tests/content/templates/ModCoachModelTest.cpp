// The sample mod-vehicle coach: its pieces carry the names a vehicle data file uses, its body shows its
// livery, and both engine sound sets play their own engine inside and out.
#include "content/templates/ModCoachModel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/vehicle/EngineSound.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Registers the coach's templates for every test and offers a count of pieces by name.
class ModCoachModelTest : public busgame::test::EngineFixture {
protected:
    ModCoachModelTest() { ModCoachModel::Register(); }
    // Drawing a picture can leave a render texture active; clearing it keeps a target from one
    // test out of the next.
    ~ModCoachModelTest() override { RenderTexture::SetActive(nullptr); }

    // Counts the root and all its descendants whose name matches exactly, so Body doesn't also
    // count BodyCollider. A plain Find would stop at a first match and miss a duplicate.
    static int CountNamed(const GameObject& root, const std::string& name) {
        int n = root.name() == name ? 1 : 0;
        for (const auto& child : root.children()) n += CountNamed(*child, name);
        return n;
    }
};

TEST_F(ModCoachModelTest, EveryPieceADataFileNamesIsThereOnce) {
    GameObject* coach = Instantiate(Resources::LoadTemplate(ModCoachModel::kTemplate), nullptr);
    // A data file refers to pieces by name alone. A count of 0 would leave such a reference empty,
    // and 2 would leave it open which piece is meant.
    for (const char* name : {"Body", "BodyCollider", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "Door_F", "Door_R",
                             "Mirror_L", "Mirror_R", "Wiper_L", "Wiper_R", "Windscreen", "Windows", "SteeringWheel", "GPS",
                             "Lamp_City", "Lamp_Brake", "Lamp_Reverse", "Lamp_Turn_L", "Lamp_Turn_R", "Needle_Speed",
                             "Needle_RPM", "Entry_F", "Entry_R"}) {
        EXPECT_EQ(CountNamed(*coach, name), 1) << name;
    }
    const auto* collider = coach->transform().Find("BodyCollider");
    ASSERT_NE(collider, nullptr);
    const Bounds bounds = collider->gameObject().GetComponent<MeshFilter>()->sharedMesh->bounds();
    // The footprint is taken from the mesh's bounds: 2.5 * 12 = 30 square metres.
    EXPECT_FLOAT_EQ(bounds.size.x * bounds.size.z, 30.0f) << "2.5 m wide and 12 m long";
    // The collider keeps its mesh in a MeshFilter for its shape alone; without a renderer it stays
    // invisible behind the painted body.
    EXPECT_EQ(collider->gameObject().GetComponent<MeshRenderer>(), nullptr) << "the collider is not drawn";
}

TEST_F(ModCoachModelTest, TheCoachShowsItsLiveryFromTheSide) {
    GameObject* coach = Instantiate(Resources::LoadTemplate(ModCoachModel::kTemplate), nullptr);
    auto* body = coach->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(body->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_EQ(body->sharedMaterial()->mainTexture()->name, ModCoachModel::kLiveryTextureName);

    auto* eye = GameObject::Create("Camera");
    // Eleven metres out on the negative x side and turned 90 degrees about y, the camera looks
    // along positive x, straight at the coach's flank. The sun below has the same heading, tilted
    // 30 degrees down, so the side in view is the lit one.
    eye->transform().SetPositionAndRotation({-11, 1.8f, 0}, Quaternion::Euler(0, 90, 0));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Black falls into none of the three colour classes counted below, so the background can't add
    // to them.
    camera->backgroundColor = Color{0, 0, 0, 1};
    GameObject::Create("Sun")->transform().SetPositionAndRotation({-10, 10, 0}, Quaternion::Euler(30, 90, 0));
    GameObject::Find("Sun")->AddComponent<Light>();
    const Texture2D picture = busgame::test::DrawCamera(*camera, 128, 64);
    busgame::test::SavePicture(picture, "mod-coach-side");
    int cream = 0, red = 0, blue = 0;
    for (const Color c : picture.GetPixels()) {
        // Sorts each pixel into one class at most. The limits leave room for shading: a red of 0.6
        // with little green and blue still counts as red.
        if (c.r > 0.8f && c.g > 0.8f && c.b > 0.7f) ++cream;
        else if (c.r > 0.5f && c.g < 0.2f && c.b < 0.2f) ++red;
        else if (c.b > 0.45f && c.r < 0.2f) ++blue;
    }
    // The side is about 60 pixels long: the skirt and the band are a few rows of it each.
    EXPECT_GT(cream, 150);
    // With a side about 60 pixels long, 100 pixels are less than two full rows, so the limits hold
    // even if the edges of a stripe blend with its neighbours.
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

// Each set is a pair of templates, the interior one named with _int at the end: coach and
// coach_int, city and city_int.
TEST_F(ModCoachModelTest, EachEngineSoundSetHasAnExteriorAndADullerInteriorEngine) {
    for (const std::string set : {"coach", "city"}) {
        GameObject* outside = Instantiate(Resources::LoadTemplate("EngineSounds/" + set), nullptr);
        GameObject* inside = Instantiate(Resources::LoadTemplate("EngineSounds/" + set + "_int"), nullptr);
        auto* exterior = outside->GetComponent<EngineSound>();
        auto* interior = inside->GetComponent<EngineSound>();
        ASSERT_NE(exterior, nullptr) << set;
        ASSERT_NE(interior, nullptr) << set;
        ASSERT_NE(exterior->loopClip, nullptr) << set;
        ASSERT_NE(interior->loopClip, nullptr) << set;
        // The two must be separate clips; one recording played for both would make the loudness
        // check below meaningless.
        EXPECT_NE(exterior->loopClip, interior->loopClip);
        // Root mean square, the usual measure of a clip's loudness: square the samples, average
        // them, take the root. The sum is kept in double so that a long clip doesn't lose its
        // small terms. An empty clip gives 0 / 0, which is not a number and fails the comparison.
        auto rms = [](const AudioClip& clip) {
            double sum = 0;
            for (float s : clip.data()) sum += double(s) * s;
            return std::sqrt(sum / static_cast<double>(clip.data().size()));
        };
        // If the exterior engine has a level of 0.2, the interior one must stay below 0.14, which
        // is about 3 dB quieter.
        EXPECT_LT(rms(*interior->loopClip), rms(*exterior->loopClip) * 0.7) << set << ": heard through the body";
    }
}

}  // namespace
