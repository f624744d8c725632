// The dressing of a track scene: every road slab is seen at its collider's size, nothing new collides,
// and a camera over the road draws asphalt on the road and grass beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/scenes/SceneDressing.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "support/CameraPicture.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::EngineFixture;

/// What a 64 x 64 camera 40 m above the road at `z`, looking straight down, draws.
engine::Texture2D LookDownOnTheRoad(float z) {
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform().SetPositionAndRotation({TrackScenes::kRoadX, 40.0f, z}, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    return busgame::test::DrawCamera(*eye->AddComponent<engine::Camera>(), 64, 64);
}

class SceneDressingTest : public EngineFixture {};

TEST_F(SceneDressingTest, ATrackShowsItsRoadAtTheCollidersSizeOnGrassWithoutAnythingNewToCollideWith) {
    TrackScenes::Build(TrackScenes::Tracks().front());
    engine::GameObject* root = engine::GameObject::Find("SceneData");
    ASSERT_NE(root, nullptr);
    engine::GameObject* road = root->transform().Find("TrackRoad") ? &root->transform().Find("TrackRoad")->gameObject() : nullptr;
    ASSERT_NE(road, nullptr);
    // What the dressing adds is seen only: no collider sits on or under any of it.
    for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>(true)) {
        for (const engine::Transform* t = &collider->transform(); t != nullptr; t = t->parent()) {
            const std::string& name = t->gameObject().name();
            EXPECT_TRUE(name != SceneDressing::kSurfaceName && name != SceneDressing::kRoadsideName &&
                        name != SceneDressing::kGroundName)
                << collider->gameObject().name();
        }
    }
    engine::Transform* surface = road->transform().Find(SceneDressing::kSurfaceName);
    ASSERT_NE(surface, nullptr);
    auto* filter = surface->gameObject().GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const engine::Vector3 size = filter->sharedMesh->bounds().size;
    const engine::Vector3 box = road->GetComponent<engine::BoxCollider>()->size();
    EXPECT_LT(engine::Vector3::Distance(size, box), 1e-3f) << "the road is seen where the wheels find it";
    EXPECT_NE(root->transform().Find(SceneDressing::kGroundName), nullptr) << "a track without a ground slab gets grass";
    EXPECT_NE(road->transform().Find(SceneDressing::kRoadsideName), nullptr) << "trees and houses line the road";
    ASSERT_NE(root->transform().Find(SceneDressing::kSunName), nullptr);
    EXPECT_NE(root->transform().Find(SceneDressing::kSunName)->gameObject().GetComponent<engine::Light>(), nullptr);

    // From 40 m above the road's middle, looking straight down: grey asphalt below, green grass beside.
    const engine::Texture2D picture = LookDownOnTheRoad(100.0f);
    const engine::Color asphalt = picture.GetPixel(28, 32);
    const engine::Color grass = picture.GetPixel(2, 32);
    EXPECT_NEAR(asphalt.r, asphalt.g, 0.08f) << "grey road";
    EXPECT_LT(asphalt.g, 0.5f);
    EXPECT_GT(grass.g, grass.r + 0.15f) << "green beside the road";
    EXPECT_GT(grass.g, grass.b + 0.15f);
}

/// The toll and ferry-port tracks: their booth stands on the road beside the gate.
class GateTrackDressingTest : public EngineFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(GateTrackDressingTest, TheGrassLiesBelowTheRoadAndTheBoothIsSeenAsABoothNotAsRoad) {
    const auto& tracks = TrackScenes::Tracks();
    const auto track = std::find_if(tracks.begin(), tracks.end(), [](const auto& t) { return t.name == GetParam(); });
    ASSERT_NE(track, tracks.end());
    TrackScenes::Build(*track);
    engine::GameObject* root = engine::GameObject::Find("SceneData");
    ASSERT_NE(root, nullptr);
    engine::Transform* ground = root->transform().Find(SceneDressing::kGroundName);
    ASSERT_NE(ground, nullptr);
    EXPECT_LT(ground->position().y, 0.0f) << "the road's top is at 0: grass above it hides the road";
    engine::GameObject* booth = engine::GameObject::Find("Booth");
    ASSERT_NE(booth, nullptr);
    engine::Transform* surface = booth->transform().Find(SceneDressing::kSurfaceName);
    ASSERT_NE(surface, nullptr) << "the booth is seen";
    const auto* renderer = surface->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer->sharedMaterial()->name, "Asphalt");
    EXPECT_EQ(booth->transform().Find(SceneDressing::kRoadsideName), nullptr) << "no trees along a booth";

    // From 40 m above the gate: the road is grey asphalt, not grass.
    const engine::Texture2D picture = LookDownOnTheRoad(120.0f);
    const engine::Color road = picture.GetPixel(28, 32);
    EXPECT_NEAR(road.r, road.g, 0.08f) << "grey road under the camera";
    EXPECT_LT(road.g, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(TollAndPortTracks, GateTrackDressingTest,
                         ::testing::Values("Port_Cendana_Karangsegara", "Toll_Wanasari_Batugading",
                                           "Toll_Sekarwangi_Mojolangu_01", "Port_Ngarasari_Karangsegara_01"));

}  // namespace
