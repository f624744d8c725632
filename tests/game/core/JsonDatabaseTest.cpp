/*
 * Fixes the JSON form and the behaviour of the saved game records. Fresh records are compared with
 * their exact text, filled ones are written, read back and compared field by field, and the rest
 * covers station lookups and Reset. Route, state and rain records go through JsonUtility, while
 * the passenger record, which holds a map, goes through JsonConvert.
 */
#include "game/core/JsonDatabase.hpp"

#include <gtest/gtest.h>

#include "engine/serialization/Json.hpp"

using Route = JsonDatabase::GameplayRoute;
using State = JsonDatabase::GameplayState;
using Rain = JsonDatabase::RainData;
using Passengers = JsonDatabase::PassengerData;

// The whole string is compared, so key order and number format count too: a float marker is
// written as -99.0, the integer one as -99. Renaming or reordering a field changes this text.
TEST(JsonDatabaseTest, FreshStateIsWrittenWithTheNotSetMarkers) {
    EXPECT_EQ(engine::JsonUtility::ToJson(State{}),
              R"({"worldPosition":{"x":0.0,"y":0.0,"z":0.0},"worldEulerAngles":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("hourTime":-99.0,"travelDur":-99.0,"avgSpeed":-99.0,"maxSpeed":-99.0,)"
              R"("restorePosition":{"x":0.0,"y":0.0,"z":0.0},"restoreEulerAngles":{"x":0.0,"y":0.0,"z":0.0},)"
              R"("vehicleId":"","passengersLimit":-99})");
}

// The gate arrays are optionals, yet an absent one is written as [] and not null, the same text as
// the empty visitedStations. The text alone therefore cannot tell an absent array from an empty
// one.
TEST(JsonDatabaseTest, FreshRouteWritesAbsentGateArraysAsEmpty) {
    EXPECT_EQ(engine::JsonUtility::ToJson(Route{}),
              R"({"sourceCity":"","destinationCity":"","trackIndex":-99,"enterGate":[],"exitGate":[],)"
              R"("visitedStations":[],"paidGates":[]})");
}

TEST(JsonDatabaseTest, RouteAndRainSurviveAJsonRoundTrip) {
    Route route;
    route.sourceCity = "JKT";
    route.trackIndex = 2;
    route.enterGate = std::vector<std::string>{"S-01", "G-02"};
    route.VisitStation("Terminal A");
    auto routeBack = engine::JsonUtility::FromJson<Route>(engine::JsonUtility::ToJson(route));
    // FromJson returns an optional; the assertion ends the test before an empty one is
    // dereferenced.
    ASSERT_TRUE(routeBack.has_value());
    EXPECT_EQ(routeBack->sourceCity, "JKT");
    EXPECT_EQ(routeBack->trackIndex, 2);
    ASSERT_TRUE(routeBack->enterGate.has_value());
    EXPECT_EQ(*routeBack->enterGate, (std::vector<std::string>{"S-01", "G-02"}));
    EXPECT_TRUE(routeBack->IsStationVisited("Terminal A"));

    Rain rain;
    rain.targetState = RainLevel::RainHeavy;
    rain.timeToRain = 12.5f;
    const std::string json = engine::JsonUtility::ToJson(rain);
    // The enum is stored as its number, so renumbering RainLevel would change the meaning of text
    // already written.
    EXPECT_NE(json.find(R"("targetState":3)"), std::string::npos) << json;
    auto rainBack = engine::JsonUtility::FromJson<Rain>(json);
    ASSERT_TRUE(rainBack.has_value());
    EXPECT_EQ(rainBack->targetState, RainLevel::RainHeavy);
    // These two fields were never set above, so they show that defaults survive the trip as well.
    EXPECT_EQ(rainBack->currentState, RainLevel::Stop);
    EXPECT_EQ(rainBack->timeToRain, 12.5f);
    EXPECT_EQ(rainBack->timeToLightning, JsonDatabase::GameplayData::EMPTY_FLOAT);
}

// VisitStation appends its text as given, duplicates included, hence three entries from three
// calls. IsStationVisited trims only the query: " Beta " is looked up as "Beta", which does not
// equal the stored " Beta ", so neither spelling finds it.
TEST(JsonDatabaseTest, StationQueriesAreTrimmedButStoredEntriesAreNot) {
    Route route;
    route.VisitStation("Alpha");
    route.VisitStation(" Beta ");
    route.VisitStation("Alpha");
    EXPECT_EQ(route.visitedStations.size(), 3u);
    EXPECT_TRUE(route.IsStationVisited("  Alpha\t"));
    EXPECT_FALSE(route.IsStationVisited(" Beta "));
    EXPECT_FALSE(route.IsStationVisited("Beta"));
    EXPECT_FALSE(route.IsStationVisited("   "));
}

TEST(JsonDatabaseTest, StationQueriesTrimEveryUnicodeWhiteSpace) {
    Route route;
    route.VisitStation("Terminal \xC3\x89");  // ends in a letter whose UTF-8 ends like no space
    route.VisitStation("Blok\xC2\xA0M");        // a no-break space inside stays
    // Trimming has to remove whole characters of mixed byte length until none is left. The third
    // query loses a three-byte and a two-byte space in front and two three-byte ones behind, which
    // leaves the stored name.
    const char* visited[] = {
        "\xC2\xA0Terminal \xC3\x89\xC2\xA0",           // no-break space
        "\xE3\x80\x80Terminal \xC3\x89\xE2\x80\xA8",   // ideographic space, line separator
        "\xE2\x80\x83\xC2\x85Terminal \xC3\x89\xE2\x80\xAF\xE2\x81\x9F",  // em space, next line, narrow and math spaces
        "\x0B\x0C\xE1\x9A\x80Terminal \xC3\x89\xE2\x80\xA9\r\n",  // ogham space, paragraph separator
        " Blok\xC2\xA0M\xE2\x80\x8A",                   // hair space
    };
    for (const char* query : visited) {
        EXPECT_TRUE(route.IsStationVisited(query)) << query;
    }
    // The zero-width space shares its first two bytes, E2 80, with several real spaces, so the
    // lead bytes do not decide. C0 A0 would give 0x20, a plain space, to a decoder that accepts
    // overlong forms. The last query trims to nothing and matches no entry.
    const char* notVisited[] = {
        "\xE2\x80\x8BTerminal \xC3\x89",  // a zero-width space is no white space
        "Terminal \xC3",                     // a cut letter is not trimmed away
        "\xC0\xA0Terminal \xC3\x89",           // nor an overlong form of a space
        "Terminal",
        "\xC2\xA0\xE3\x80\x80",
    };
    for (const char* query : notVisited) {
        EXPECT_FALSE(route.IsStationVisited(query)) << query;
    }
}

TEST(JsonDatabaseTest, ResetClearsEveryRecordButKeepsTheLegsOfTheCareer) {
    Route route;
    route.trackIndex = 4;
    route.exitGate = std::vector<std::string>{"G-01"};
    route.VisitStation("X");
    route.Reset();
    // Reset goes back to the -99 marker, not to 0, and the gate array becomes absent rather than
    // an empty list.
    EXPECT_EQ(route.trackIndex, -99);
    EXPECT_FALSE(route.exitGate.has_value());
    EXPECT_TRUE(route.visitedStations.empty());

    Passengers data;
    data.passengerStates.push_back({});
    data.passengerSpawnerStates.push_back({});
    data.passengerDroppedPerCity["JKT"] = "3";
    data.visitedCityTerminals.push_back("JKT");
    // The one list that Reset leaves alone: source city, destination city and an amount.
    data.passengerDestination.push_back({"JKT", "BDG", 5});
    data.Reset();
    EXPECT_TRUE(data.passengerStates.empty());
    EXPECT_TRUE(data.passengerSpawnerStates.empty());
    EXPECT_TRUE(data.passengerDroppedPerCity.empty());
    EXPECT_TRUE(data.visitedCityTerminals.empty());
    // Asserted, not expected, because front() on an empty vector is undefined.
    ASSERT_EQ(data.passengerDestination.size(), 1u);
    EXPECT_EQ(data.passengerDestination.front().amount, 5);
}

TEST(JsonDatabaseTest, PassengerDataRoundTripKeepsTheMapAndNestedRecords) {
    Passengers data;
    // The first value is itself JSON text. Its quotes must be escaped on writing and it must come
    // back as a string, not as a nested object; the entry with an empty value must not be dropped.
    data.passengerDroppedPerCity = {{"JKT", "{\"dropped\":4}"}, {"BDG", ""}};
    data.passengerStates.push_back({});
    data.passengerStates.back().passengerName = "Woman01";
    data.passengerStates.back().destinationCity = "BDG";
    JsonDatabase::PassengerSpawnerState spawner;
    spawner.trackID = "JKT-0";
    // Built from a name and a single destination, which becomes a list of one, as checked below.
    spawner.spawnerInfo.emplace_back("Spawner1", "BDG");
    data.passengerSpawnerStates.push_back(spawner);
    data.visitedCityTerminals = {"JKT"};
    data.passengerDestination = {{"JKT", "BDG", 7}};

    const std::string json = engine::JsonConvert::SerializeObject(data);
    // The map is written as an object keyed by city, not as an array of pairs.
    EXPECT_NE(json.find(R"("passengerDroppedPerCity":{)"), std::string::npos) << json;
    auto back = engine::JsonConvert::DeserializeObject<Passengers>(json);
    ASSERT_TRUE(back.has_value()) << json;
    EXPECT_EQ(back->passengerDroppedPerCity, data.passengerDroppedPerCity);
    // Each size is asserted before its list is indexed, so a lost record ends the test instead of
    // reading out of bounds.
    ASSERT_EQ(back->passengerStates.size(), 1u);
    EXPECT_EQ(back->passengerStates[0].passengerName, "Woman01");
    EXPECT_EQ(back->passengerStates[0].destinationCity, "BDG");
    ASSERT_EQ(back->passengerSpawnerStates.size(), 1u);
    EXPECT_EQ(back->passengerSpawnerStates[0].trackID, "JKT-0");
    ASSERT_EQ(back->passengerSpawnerStates[0].spawnerInfo.size(), 1u);
    EXPECT_EQ(back->passengerSpawnerStates[0].spawnerInfo[0].name, "Spawner1");
    EXPECT_EQ(back->passengerSpawnerStates[0].spawnerInfo[0].passengerDestinations,
              (std::vector<std::string>{"BDG"}));
    EXPECT_EQ(back->visitedCityTerminals, data.visitedCityTerminals);
    ASSERT_EQ(back->passengerDestination.size(), 1u);
    EXPECT_EQ(back->passengerDestination[0].destination, "BDG");
    EXPECT_EQ(back->passengerDestination[0].amount, 7);
}
