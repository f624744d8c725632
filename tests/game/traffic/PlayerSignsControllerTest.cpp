// The bus's signals to traffic: the flash's walk along the lane network ahead, and the roadside murmur
// that falls silent at the horn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/traffic/OmTelolet.hpp"
#include "game/traffic/PlayerSignsController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {

using busgame::test::TrafficFixture;

class PlayerSignsControllerTest : public TrafficFixture {
protected:
    /// Lane 0 northbound at x 0, lane 1 southbound at x 3.5; points 4 m apart.
    void SetUp() override {
        engine::TSLaneBuilder b(4.0f);
        b.AddLane(Straight(0, 0, 300));
        b.AddLane(Straight(3.5f, 300, 0));
        manager = MakeManager(b.Build());
    }

    ZORVEKTrafficCar* Car(int lane, float z) {
        engine::GameObject* object = MakeCar<ZORVEKTrafficAI>();
        auto* car = object->AddComponent<ZORVEKTrafficCar>();
        object->GetComponent<ZORVEKTrafficAI>()->allowLaneChanges = false;
        object->GetComponent<engine::TSSimpleCar>()->maxSpeed = 1.0f;
        const auto& points = manager->Lanes()[static_cast<std::size_t>(lane)].points;
        int nearest = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (std::abs(points[i].point.z - z) < std::abs(points[static_cast<std::size_t>(nearest)].point.z - z)) {
                nearest = static_cast<int>(i);
            }
        }
        EXPECT_TRUE(object->GetComponent<engine::TSNavigation>()->Place(*manager, lane, nearest));
        return car;
    }

    /// The bus facing north at (x, 20) with its finder on the nearest point.
    PlayerSignsController* Bus(float x) {
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->transform().SetPosition({x, 0, 20});
        auto* finder = bus->AddComponent<ZORVEKPlayerFinder>();
        finder->SetTSManager(manager);
        finder->GetNearestPointBruteSearch();
        return bus->AddComponent<PlayerSignsController>();
    }

    engine::TSMainManager* manager = nullptr;
};

TEST_F(PlayerSignsControllerTest, FlashWalkMarksTheFirstOncomingCarHoldingTheRoadAhead) {
    ZORVEKTrafficCar* near = Car(1, 52.0f);
    ZORVEKTrafficCar* far = Car(1, 64.0f);  // behind the near one, beyond its held road
    ZORVEKTrafficCar* sameWay = Car(0, 40.0f);
    Run(0.2f);
    PlayerSignsController* signs = Bus(3.2f);  // on the southbound lane, facing the oncoming cars
    signs->TraverseLaneDim();
    ASSERT_FALSE(signs->laneDimList.empty());
    EXPECT_EQ(signs->laneDimList.front().lane, 1);
    EXPECT_TRUE(near->isBeamed);
    EXPECT_FALSE(far->isBeamed) << "the walk ends at the first car";
    EXPECT_FALSE(sameWay->isBeamed) << "another lane";
    EXPECT_LE(static_cast<int>(signs->laneDimList.size()), signs->LaneDimLength);
}

TEST_F(PlayerSignsControllerTest, FlashWalkOnTheBussOwnLaneLeavesACarGoingItsWayAndStopsAtADeadEnd) {
    PlayerSignsController* signs = Bus(0.2f);
    // Beyond the lane's end the walk has nowhere to go: the dead end is recorded, nothing past it.
    signs->LaneDimLength = 200;
    signs->TraverseLaneDim();
    EXPECT_EQ(signs->laneDimList.back().lane, -1);
    EXPECT_LT(static_cast<int>(signs->laneDimList.size()), 200);
    ZORVEKTrafficCar* ahead = Car(0, 40.0f);
    Run(0.2f);
    signs->LaneDimLength = 15;
    signs->TraverseLaneDim();
    EXPECT_EQ(signs->laneDimList.front().lane, 0);
    EXPECT_FALSE(ahead->isBeamed);
}

class OmTeloletTest : public TrafficFixture {
protected:
    OmTelolet* Murmur() {
        engine::GameObject* object = engine::GameObject::Create("RoadsideSound");
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetClip(engine::AudioClip::Create("Murmur", std::vector<float>(22050, 0.1f), 1, 22050));
        source->loop = true;
        auto* om = object->AddComponent<OmTelolet>();
        source->Play();
        return om;
    }
    /// A horn clip of two seconds.
    std::shared_ptr<engine::AudioClip> Horn(const char* name) {
        return engine::AudioClip::Create(name, std::vector<float>(44100, 0.0f), 1, 22050);
    }
};

TEST_F(OmTeloletTest, FallsSilentAtTheHornUntilTheSilenceAfterTheClipHasPassed) {
    OmTelolet* om = Murmur();
    const auto horn = Horn("Horn");
    EventManager::TriggerEvent(GameplayEvent::PlayTelolet(horn.get()));
    EXPECT_FALSE(om->audioSource->isPlaying());
    Run(11.8f);  // 10 s of silence after the 2 s clip
    EXPECT_FALSE(om->audioSource->isPlaying());
    Run(0.4f);
    EXPECT_TRUE(om->audioSource->isPlaying());
}

TEST_F(OmTeloletTest, WithAPreferredHornOtherHornsAreIgnored) {
    OmTelolet* om = Murmur();
    const auto mine = Horn("Mine");
    const auto other = Horn("Other");
    om->preference = mine;
    EventManager::TriggerEvent(GameplayEvent::PlayTelolet(other.get()));
    EXPECT_TRUE(om->audioSource->isPlaying());
    EventManager::TriggerEvent(GameplayEvent::PlayTelolet(mine.get()));
    EXPECT_FALSE(om->audioSource->isPlaying());
}

}  // namespace
