// Cinematic shots: a shot outlasts its timer while the bus stands, ends once the bus is past half its
// distance after the timer, a wall (but never a traffic car) in the sight line ends it early, and after the
// last shot the first plays again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bus/CinematicController.hpp"
#include "game/core/TagManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::EngineFixture;

class CinematicControllerTest : public EngineFixture {
protected:
    CinematicControllerTest() {
        camera = engine::GameObject::Create("Main Camera");
        cine = camera->AddComponent<CinematicController>();
        bus = engine::GameObject::Create("Bus");
        engine::GameObject* holder = engine::GameObject::Create("Placeholder", &bus->transform());
        auto* placeholder = holder->AddComponent<CinematicCameraPlaceholder>();
        for (engine::Vector3 anchor : {engine::Vector3{6, 2, 20}, engine::Vector3{-6, 2, 20}}) {
            auto shot = std::make_shared<CinematicPosition>();
            engine::GameObject* point = engine::GameObject::Create("Shot", &holder->transform());
            point->transform().SetLocalPosition(anchor);
            shot->transform = engine::Ref<engine::Transform>(&point->transform());
            shot->Timer = 1.0f;
            shot->Distance = 10.0f;
            placeholder->ListCinematicPositions.push_back(shot);
        }
        cine->SetCameraPlaceHolder(placeholder);
        Step();
        cine->ResetIndex();
        cine->Init();
    }

    /// Runs the sequence for `frames` frames with the bus at z.
    void Run(int frames, float z = 0.0f) {
        for (int i = 0; i < frames; ++i) {
            bus->transform().SetPosition({0.0f, 0.0f, z});
            cine->BeginCinematicView(*camera, *bus);
            Step();
        }
    }

    engine::GameObject* camera = nullptr;
    engine::GameObject* bus = nullptr;
    CinematicController* cine = nullptr;
};

TEST_F(CinematicControllerTest, AShotOutlastsItsTimerUntilTheBusIsPastHalfItsDistanceAndTheLastWrapsToTheFirst) {
    Run(1);
    const engine::Vector3 anchor = cine->_cinePos->transform->position();
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(), anchor), 1e-3f) << "the camera stands on the anchor";
    Run(120);
    EXPECT_TRUE(cine->_cinePos->IsEndTimer);
    EXPECT_EQ(cine->currentIndex, 0) << "a standing bus keeps the shot running after its timer";
    // Once the bus is 4 m away the camera stays put but turns towards it; anchors move with the bus.
    Run(1, 4.0f);
    EXPECT_EQ(cine->currentIndex, 0);
    Run(2, 6.0f);
    EXPECT_EQ(cine->currentIndex, 1) << "past half the distance after the timer the next shot starts";
    Run(1, 6.0f);
    Run(120, 6.0f);
    Run(2, 12.0f);
    EXPECT_EQ(cine->currentIndex, 0) << "after the last shot the first plays again";
    EXPECT_FALSE(cine->setCurrentPos);
}

TEST_F(CinematicControllerTest, AWallInTheSightLineEndsTheShotAt65PercentButATrafficCarNever) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (const Case& c : {Case{"Untagged", true}, Case{TagManager::TrafficCar, false}}) {
        SCOPED_TRACE(c.tag);
        cine->ResetIndex();
        cine->setCurrentPos = false;
        cine->_cinePos.reset();
        Run(1);
        // A blocker between where the bus will be and the first anchor, on the sight line.
        engine::GameObject* blocker = engine::GameObject::Create("Blocker");
        blocker->SetTag(c.tag);
        blocker->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 6.0f, 2.0f});
        blocker->transform().SetPosition({3.0f, 2.0f, 17.0f});
        Run(3, 5.0f);
        EXPECT_EQ(cine->currentIndex, 0) << "half way before the timer: the shot goes on either way";
        Run(3, 7.0f);
        EXPECT_EQ(cine->currentIndex == 1, c.ends);
        engine::DestroyImmediate(blocker);
        Step();
    }
}

}  // namespace
