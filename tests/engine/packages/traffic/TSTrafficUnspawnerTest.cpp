// The unspawner clears traffic cars from a sphere.
#include "engine/packages/traffic/TSTrafficUnspawner.hpp"

#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

// Places three cars on two parallel lanes, then sweeps one sphere around the first. The other two
// each differ in one way: Far is 40 m off, outside the 15 m radius, while Other is only 4 m away
// but on another layer. So each survivor tests one condition alone.
class TSTrafficUnspawnerTest : public TrafficFixture {
protected:
    TSTrafficUnspawnerTest() {
        engine::TSLaneBuilder b;
        b.AddLane(Straight(0, -400, 400));
        b.AddLane(Straight(4, 400, -400));
        manager = MakeManager(b.Build());
    }
    engine::TSMainManager* manager;
};

TEST_F(TSTrafficUnspawnerTest, ClearsCarsInsideItsRadiusOnItsLayerOnly) {
    engine::GameObject* near = PlaceCar(*manager, 0, 100, "Near");       // z = 0
    engine::GameObject* far = PlaceCar(*manager, 0, 110, "Far");         // z = 40
    engine::GameObject* otherLayer = PlaceCar(*manager, 1, 100, "Other");  // beside, other layer
    // The layer that counts is that of the child holding the collider, so the body is changed and
    // not the root.
    otherLayer->transform().GetChild(0)->gameObject().SetLayer(0);
    Run(0.04f);
    engine::GameObject* object = engine::GameObject::Create("Unspawner");
    auto* unspawner = object->AddComponent<engine::TSTrafficUnspawner>();
    unspawner->radius = 15.0f;
    unspawner->targetLayer = engine::LayerMask::GetMask("Traffic AI");
    bool finished = false;
    unspawner->UnspawnCarInPerimeter(near->transform().position(), [&] { finished = true; });
    EXPECT_TRUE(finished) << "the callback runs before the call returns";
    EXPECT_FALSE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_TRUE(otherLayer->activeSelf());
    EXPECT_EQ(object->transform().position(), near->transform().position());
    // A cleared car gave its points back.
    EXPECT_EQ(manager->Point({0, -1, 100})->reservationID, 0);
}

}  // namespace
}  // namespace busgame::test
