/*
 * Checks how many passengers wait on each track of a leg and where they stand. A test loads a
 * track with its entry gate, places spawners around it, and raises the scene-loaded event, which
 * makes the spawner controller fill them. What was placed is recorded in the passenger controller
 * under the track's ID, and a later load of that track uses the record instead of a new share. The
 * spawners must therefore exist, and any prepared record must be written, before the event.
 */
#include "game/route/PassengerSpawner.hpp"

#include <gtest/gtest.h>

#include "PassengerFixture.hpp"

namespace {

/// A route A - B over two road tracks and a toll, with 30 passengers on the leg.
class PassengerSpawnerTest : public PassengerFixture {
protected:
    // Runs after the base constructor and replaces its three-city catalogue and its legs, which is
    // possible because no route has been started yet.
    PassengerSpawnerTest() {
        gc->playerTracks->clear();
        const auto track = [](const char* name, AreaType area, bool between) {
            return std::make_shared<MapMenu::MapTrack>(name, name, area, between, "S-01", "", 0.0f, 0.0f, "");
        };
        *gc->playerTracks = {track("A", AreaType::CITY, false), track("Road1", AreaType::INBETWEEN, true),
                             track("Toll", AreaType::TOLL, true), track("Road2", AreaType::INBETWEEN, true),
                             track("B", AreaType::CITY, false)};
        GameMode::CAREER_MODE->LastPassengerData().passengerDestination = {{"A", "B", 30}};
    }

    /// Sets the track up as a load does: the entry gate, then the scene-loaded message.
    void LoadTrack(int index, const std::string& gate = "S-01") {
        StartRoute(index);
        controller = engine::GameObject::Create("Spawners")->AddComponent<PassengerSpawnerController>();
        controller->dropArea = engine::GameObject::Create("DropPoint");
        auto entry = std::make_shared<Gate>();
        entry->id = gate;
        // Spawners whose gates do not include this ID stay empty.
        route->GetGateVisited().Add(entry, true);
        Step();
    }

    static int Waiting(PassengerSpawner* s) { return static_cast<int>(s->passengerList.size()); }

    PassengerSpawnerController* controller = nullptr;
};

TEST_F(PassengerSpawnerTest, TheLegsPassengersAreSpreadOverItsBoardingTracksTollsExcluded) {
    LoadTrack(1);
    PassengerSpawner* station = MakeSpawner("Station", {20.0f, 0.0f, 0.0f});
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded("Road1"));
    // A, Road1 and Road2 share 30: 10 each; a lone station takes them all, packed closer.
    EXPECT_EQ(Waiting(station), 10);
    EXPECT_FLOAT_EQ(station->minDistPassengers, 0.01f);
    for (const auto& p : station->passengerList) {
        EXPECT_EQ(p->SourceCity, "A");
        EXPECT_EQ(p->DestinationCity, "B");
    }
    // The key is the track's index followed by its name, here index 1 and "Road1".
    const auto& infos = pc->passengerSpawnerState.at("1Road1");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].name, "Station");
    EXPECT_EQ(infos[0].passengerDestinations.size(), 10u);
}

TEST_F(PassengerSpawnerTest, StationAndStreetsShareTheTracksCount) {
    // The split between station and streets may differ from run to run, so the test checks ranges
    // and repeats them over eight fresh routes.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        LoadTrack(0);
        PassengerSpawner* station = MakeSpawner("Station", {20.0f, 0.0f, 0.0f});
        PassengerSpawner* street1 = MakeSpawner("Street1", {-20.0f, 0.0f, 0.0f}, PassengerSpawner::Type::Street);
        PassengerSpawner* street2 = MakeSpawner("Street2", {-20.0f, 0.0f, 30.0f}, PassengerSpawner::Type::Street);
        PassengerSpawner* otherGate = MakeSpawner("Other", {0.0f, 0.0f, 60.0f}, PassengerSpawner::Type::Street);
        // The bus enters through "S-01", so this spawner has to stay empty although it is a street
        // like the others.
        otherGate->gates = {"G-02"};
        EventManager::TriggerEvent(GameplayEvent::SceneLoaded("A"));
        EXPECT_GE(Waiting(station), 3);
        EXPECT_LE(Waiting(station), 5);
        // The track's share is 10, so a station with 3 to 5 people leaves 5 to 7 for the streets.
        const int rest = 10 - Waiting(station);
        EXPECT_LE(Waiting(street1) + Waiting(street2), rest);
        // With 5 to 7 left the lower bound comes to 4. Two streets at no more than 4 each could
        // hold 8, yet they need not take everyone who is left.
        EXPECT_GE(Waiting(street1) + Waiting(street2), std::min(rest, 4));
        EXPECT_LE(Waiting(street1), 4);
        EXPECT_LE(Waiting(street2), 4);
        EXPECT_EQ(Waiting(otherGate), 0);
        EXPECT_FALSE(controller->dropArea->activeSelf());  // the source city has no drop-off
        for (PassengerSpawner* s : {station, street1, street2, otherGate}) engine::DestroyImmediate(&s->gameObject());
        engine::DestroyImmediate(&controller->gameObject());
        engine::DestroyImmediate(&pc->gameObject());
        engine::DestroyImmediate(bus);
        engine::DestroyImmediate(&route->gameObject());
    }
}

// Track 4 is B, the end of the leg: nobody boards there, so the station is switched off, while the
// drop point stays until the city has been paid for.
TEST_F(PassengerSpawnerTest, TheDestinationShowsNobodyWaitingAndAPaidCityNoDropPoint) {
    LoadTrack(4);
    PassengerSpawner* station = MakeSpawner("Station", {20.0f, 0.0f, 0.0f});
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded("B"));
    EXPECT_EQ(Waiting(station), 0);
    EXPECT_FALSE(station->gameObject().activeSelf());
    EXPECT_TRUE(controller->dropArea->activeSelf());

    pc->visitedCityTerminals = {"B"};
    // Switched on by hand, so that finding it off afterwards can only be the work of the second
    // load.
    controller->dropArea->SetActive(true);
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded("B"));
    EXPECT_FALSE(controller->dropArea->activeSelf());
}

TEST_F(PassengerSpawnerTest, ComingBackToATrackRecreatesOnlyThoseStillWaiting) {
    LoadTrack(1);
    PassengerSpawner* station = MakeSpawner("Station", {20.0f, 0.0f, 0.0f});
    PassengerSpawner* empty = MakeSpawner("EmptyStation", {40.0f, 0.0f, 0.0f});
    // Written before the event to stand for an earlier visit: one passenger for B left at the
    // first station and none at the second. A fresh share would have been 10, so a count of 1
    // proves the record was used.
    pc->passengerSpawnerState["1Road1"] = {PassengerSpawnerInfo("Station", "B"), PassengerSpawnerInfo()};
    pc->passengerSpawnerState["1Road1"][1].name = "EmptyStation";
    EventManager::TriggerEvent(GameplayEvent::SceneLoaded("Road1"));
    EXPECT_EQ(Waiting(station), 1);
    EXPECT_EQ(Waiting(empty), 0);
    EXPECT_FALSE(empty->gameObject().activeSelf());  // its box object is switched off
    EXPECT_EQ(pc->passengerSpawnerState.at("1Road1").size(), 2u);  // nothing new recorded
}

}  // namespace
