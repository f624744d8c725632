// The windscreen ray under a roof: one message on entry and one on exit while driving under a bridge.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/world/RoofDetector.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// Drives a bus with a windscreen beneath two overhead boxes, frame by frame, and collects the
// messages the detector sends through EventManager. Only the first box is on the layer named in
// the detector's mask, so the whole drive must yield one enter and one exit. The detector needs
// its windshield and layer mask set before the first step.
class RoofDetectorTest : public EngineFixture {};

TEST_F(RoofDetectorTest, WindscreenRayReportsOnlyChanges) {
    engine::GameObject* bridge = engine::GameObject::Create("Bridge");
    bridge->SetLayer(engine::LayerMask::NameToLayer("Roof"));
    bridge->transform().SetPosition({0, 5, 20});
    // The box spans z 17 to 23. The glass rides 5 ahead of the bus, so it is beneath the box while
    // the bus is between z 12 and 18.
    bridge->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 6});
    // A wall of another layer overhead elsewhere does not count.
    engine::GameObject* sign = engine::GameObject::Create("Sign");
    sign->transform().SetPosition({0, 5, 40});
    sign->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 6});

    engine::GameObject* bus = engine::GameObject::Create("Bus");
    engine::GameObject* glass = engine::GameObject::Create("Windshield", &bus->transform());
    glass->transform().SetLocalPosition({0, 2, 5});
    engine::GameObject* top = engine::GameObject::Create("RoofDetector", &bus->transform());
    auto* detector = top->AddComponent<RoofDetector>();
    detector->windshield = &glass->transform();
    detector->roofLayer = engine::LayerMask::GetMask({"Roof"});

    std::vector<bool> messages;
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // body ends.
    EventManager::AddListener<GameplayEvent::RoofAroundWindshield>(
        ListenerIdentity::Of(this), [&](const GameplayEvent::RoofAroundWindshield& e) { messages.push_back(e.isEnter); });
    for (float z = -10.0f; z <= 50.0f; z += 0.5f) {
        bus->transform().SetPosition({0, 0, z});
        Step(1);
        if (z > 14.0f && z < 16.0f) EXPECT_TRUE(detector->IsHit()) << z;  // windscreen at z + 5 under the bridge
    }
    EventManager::RemoveListener<GameplayEvent::RoofAroundWindshield>(ListenerIdentity::Of(this));
    // The sign spans z 37 to 43 and is passed too, yet adds no second pair.
    EXPECT_EQ(messages, (std::vector<bool>{true, false}));
    EXPECT_FALSE(detector->IsHit());
}

}  // namespace
}  // namespace busgame::test
