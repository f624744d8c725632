// Terrain tiles culled by their column of spheres, children culled by distance a batch a frame, and the
// loading state while the streaming loading screen is shown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/streaming/StreamingLoadingScreen.hpp"
#include "engine/packages/terrain/Terrain.hpp"
#include "engine/render/Camera.hpp"
#include "game/route/GameState.hpp"
#include "game/world/WorldCulling.hpp"
#include "tests/game/world/WeatherFixture.hpp"

namespace busgame::test {
namespace {

// The helpers only build scene objects. The tests then advance frames and read back the public
// state of the culling components, so each expectation depends on how many frames have run before
// it.
class WorldCullingTest : public WeatherFixture {
protected:
    engine::Camera* MainCamera(engine::Vector3 at) {
        auto* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition(at);
        return object->AddComponent<engine::Camera>();
    }
    // The corner is the tile's low x and z edge, not its centre. The terrain gets its size before
    // the culling component is added, so the size is in place whenever the culling first reads it.
    TerrainCullingSystem* Tile(engine::Vector3 corner, engine::Vector3 size, bool trees) {
        auto* object = engine::GameObject::Create("Tile");
        object->transform().SetPosition(corner);
        object->AddComponent<engine::Terrain>()->size = size;
        auto* culling = object->AddComponent<TerrainCullingSystem>();
        culling->disableTrees = trees;
        return culling;
    }
};

TEST_F(WorldCullingTest, TerrainTileStopsDrawingWhileNoneOfItsSpheresIsSeen) {
    engine::Camera* camera = MainCamera({0, 10, -100});
    TerrainCullingSystem* ahead = Tile({-50, 0, 0}, {100, 300, 100}, true);
    TerrainCullingSystem* behind = Tile({-50, 0, -400}, {100, 300, 100}, true);
    Step(1);
    // For a 100 x 300 x 100 tile, 0.75 * 100 gives a sphere size of 75. Sphere 1 is half of that,
    // 37.5, above the base, and 300 / 37.5 = 8 spheres. Its x and z are the tile's middle: -50 +
    // 50 = 0 and 0 + 50 = 50.
    EXPECT_FLOAT_EQ(ahead->sphereSize, 75.0f);
    EXPECT_EQ(ahead->heightSphereNumber, 8);
    EXPECT_EQ(ahead->spheres[1].position, (engine::Vector3{0, 37.5f, 50}));
    StepSeconds(0.2f);
    EXPECT_TRUE(ahead->terrain->drawHeightmap);
    EXPECT_FALSE(behind->terrain->drawHeightmap) << "hidden 0.1 s after start";
    EXPECT_FALSE(behind->terrain->drawTreesAndFoliage);

    // Half a turn about y swaps the two tiles' roles without moving anything, so only visibility
    // can change the result.
    camera->transform().SetEulerAngles({0, 180, 0});
    Step(2);
    EXPECT_FALSE(ahead->terrain->drawHeightmap);
    EXPECT_TRUE(behind->terrain->drawHeightmap);
    EXPECT_TRUE(behind->terrain->drawTreesAndFoliage);

    // Past the distance band a tile in view is not drawn either.
    behind->renderingDistance = 10.0f;
    // The group is already running, so it gets the new band directly as well as the field. The
    // tile's middle is at z = -350, 250 from the camera, far beyond 10.
    behind->group->SetBoundingDistances({10.0f});
    Step(2);
    EXPECT_FALSE(behind->terrain->drawHeightmap);

    behind->SetEnabled(false);
    EXPECT_TRUE(behind->group->disposed());
}

TEST_F(WorldCullingTest, FlatTileInViewStaysDrawnAndOutOfViewIsHidden) {
    // Tiles lower than 0.75 of their larger side, down to a flat one, in front of and behind the camera.
    engine::Camera* camera = MainCamera({0, 10, -100});
    // 600 is below 0.75 * 1000 = 750, and a height of 0 is the extreme case.
    for (const engine::Vector3 size : {engine::Vector3{1000, 600, 1000}, engine::Vector3{200, 0, 200}}) {
        TerrainCullingSystem* ahead = Tile({-size.x * 0.5f, 0, 2000}, size, true);
        TerrainCullingSystem* behind = Tile({-size.x * 0.5f, 0, -4000}, size, true);
        // The previous pass left the camera turned round, so it has to face forward again before
        // the new tiles start.
        camera->transform().SetEulerAngles({0, 0, 0});
        StepSeconds(0.2f);
        EXPECT_TRUE(ahead->terrain->drawHeightmap) << size.x << " x " << size.y;
        EXPECT_TRUE(ahead->terrain->drawTreesAndFoliage) << size.x << " x " << size.y;
        EXPECT_FALSE(behind->terrain->drawHeightmap) << size.x << " x " << size.y;
        camera->transform().SetEulerAngles({0, 180, 0});
        Step(2);
        EXPECT_FALSE(ahead->terrain->drawHeightmap) << "turned away: " << size.x << " x " << size.y;
        EXPECT_TRUE(behind->terrain->drawHeightmap) << "turned round: " << size.x << " x " << size.y;
        // The tiles outlive the loop pass, so they are switched off to keep them out of the next
        // one.
        ahead->gameObject().SetActive(false);
        behind->gameObject().SetActive(false);
    }
}

TEST_F(WorldCullingTest, ChildrenAreSwitchedByDistanceFiftyAFrame) {
    MainCamera({0, 0, 0});
    auto* parent = engine::GameObject::Create("Props");
    for (int i = 0; i < 120; ++i) {
        auto* child = engine::GameObject::Create("Prop", &parent->transform());
        // Every child far away; the last one exactly at the cull distance.
        child->transform().SetPosition({i == 119 ? 200.0f : 500.0f, 0, 0});
    }
    auto* cull = parent->AddComponent<CullChildren>();
    // Reads each child's own switch, which is what the culling changes, not the state inherited
    // from the parent.
    auto activeCount = [&] {
        int n = 0;
        for (int i = 0; i < 120; ++i) n += parent->transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    Step(1);
    // 120 - 50 = 70 remain, then 70 - 51 = 19, then none.
    EXPECT_EQ(activeCount(), 70) << "the first 50 in the first frame";
    Step(1);
    EXPECT_EQ(activeCount(), 19) << "then 51";
    Step(1);
    EXPECT_EQ(activeCount(), 0) << "then the last 19, the one at exactly the distance included";
    // Distances are compared squared: 200 * 200 = 40000, which the last child's distance equals
    // exactly.
    EXPECT_FLOAT_EQ(cull->cullDistanceSQR, 40000.0f);
}

TEST_F(WorldCullingTest, LoadingScreenHoldsTheGameInItsLoadingStateWithTheAudioPaused) {
    auto* object = engine::GameObject::Create("Streaming Loading");
    // Kept inactive while it is assembled, so that activating it below happens with both
    // components and the listener in place.
    object->SetActive(false);
    auto* screen = object->AddComponent<engine::StreamingLoadingScreen>();
    auto* streamer = object->AddComponent<ZORVEKLoadingStreamer>();
    int heard = 0;
    screen->onDone.Add([&] { ++heard; });
    object->SetActive(true);
    EXPECT_EQ(controller->GetGameState(), GameState::ON_LOADING);
    EXPECT_TRUE(engine::AudioListener::pause());
    // The test never assigns this reference; the streamer finds the screen on its own object.
    EXPECT_EQ(streamer->_onDone.get(), screen);
    screen->Complete();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(engine::AudioListener::pause()) << "hiding the screen resumes the audio";
    // A second listener is added, then the screen is shown and hidden without completing. If
    // hiding kept listeners, the last Complete would raise the count to 2.
    screen->onDone.Add([&] { ++heard; });
    object->SetActive(true);
    object->SetActive(false);
    screen->Complete();
    EXPECT_EQ(heard, 1) << "hiding removed every listener";
}

}  // namespace
}  // namespace busgame::test
