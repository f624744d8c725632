/*
 * Checks the catalogue component and the static lookups it fills. JSON text is loaded into a
 * component, waking it publishes the catalogue to lookups shared by the whole process, and the
 * tests then query through either the statics or the component. Further tests cover fares, the
 * route graph, several catalogues alive in turn and the switches that erase stored settings. The
 * last one runs the same lookups over the sample world's own data to prove its cross references.
 */
#include "game/core/Database.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "support/EngineFixture.hpp"

namespace {

// A has two fare rows (C only in the second); D's fare row is empty; D has a one-way edge to C.
const char* const kSmallCatalogue = R"({
  "buses": [
    {"id": "B1", "model": "M1", "defaultLivery": "L1",
     "defaultPurchaseIDJSON": "[\"X1-RT2I0\",\"Y1-RT5I0\"]", "compatibleAccessoryJSON": "[\"X1\"]"},
    {"id": "B2", "model": "M2", "defaultLivery": "L2", "defaultPurchaseIDJSON": "", "compatibleAccessoryJSON": ""}
  ],
  "defaultHorns": ["Horn-01", "Horn-02"],
  "cities": [
    {"id": "A", "name": "Alpha", "neighbors": [{"id": "B", "distance": 10, "enterFrom": "G-01"}]},
    {"id": "B", "name": "Beta", "neighbors": [{"id": "A", "distance": 10}, {"id": "C", "distance": 5}]},
    {"id": "C", "name": "Gamma", "neighbors": [{"id": "B", "distance": 5}]},
    {"id": "D", "name": "Delta", "neighbors": [{"id": "C", "distance": 1}]}
  ],
  "steers": [{"id": "SW", "mode": 0}, {"id": "ST", "mode": 1}],
  "vehicleGroups": [{"GroupId": "G1", "Vehicles": [{"vehicleId": "Car", "frequency": 2}]}],
  "fares": [
    {"cityID": "A", "neighbors": [{"cityID": "B", "fare": 100, "passengerPerRoute": 3}]},
    {"cityID": "B", "neighbors": [{"cityID": "A", "fare": 110, "passengerPerRoute": 4},
                                  {"cityID": "C", "fare": 50, "passengerPerRoute": 6}]},
    {"cityID": "A", "neighbors": [{"cityID": "C", "fare": 300, "passengerPerRoute": 9},
                                  {"cityID": "B", "fare": 999, "passengerPerRoute": 99}]},
    {"cityID": "C", "neighbors": [{"cityID": "B", "fare": 70, "passengerPerRoute": 2}]},
    {"cityID": "D", "neighbors": []}
  ],
  "accessoryCost": {"refundRate": 0.5, "priceList": [{"id": "PX1", "value": 1500}, {"id": "PY1", "value": 0}]},
  "shopBusData": [{"BusId": "B2", "VirtualCurrencyPrices": 700, "IsInInventory": false},
                  {"BusId": "B2", "VirtualCurrencyPrices": 1, "IsInInventory": true}]
})";

class DatabaseTest : public busgame::test::EngineFixture {
protected:
    // Loads the catalogue before the component wakes, as the menu scene's builder does.
    Database* MakeDatabase(const std::string& json, const std::string& name = "GameController")
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        // Adding a component to an active object would wake it at once with an empty catalogue, so
        // the object stays inactive until the text is loaded.
        object->SetActive(false);
        Database* database = object->AddComponent<Database>();
        EXPECT_TRUE(database->LoadCatalogue(json));
        object->SetActive(true);
        return database;
    }
};

TEST_F(DatabaseTest, StaticLookupsFindCatalogueEntriesAndGiveEmptyValuesOtherwise)
{
    Database* database = MakeDatabase(kSmallCatalogue);

    EXPECT_EQ(Database::GetSteer("ST").mode, Steer::SteerMode::Tilt);
    EXPECT_EQ(Database::GetSteer("ST").id, "ST");
    EXPECT_EQ(Database::GetSteer("XX"), Steer{});
    // A missing steer reads as Wheel, the same mode that "SW" has, so only the id tells a miss
    // from a real wheel entry.
    EXPECT_EQ(Database::GetSteer("XX").mode, Steer::SteerMode::Wheel);

    EXPECT_EQ(Database::GetBus("B2").model, "M2");
    const Bus missing = Database::GetBus("B9");
    EXPECT_TRUE(missing.id.empty() && missing.model.empty() && missing.defaultLivery.empty());
    EXPECT_TRUE(missing.defaultPurchaseIDJSON.empty() && missing.compatibleAccessoryJSON.empty());
    EXPECT_EQ(Database::GetBus("B1").GetPurchaseID("RT5I0"), "Y1-RT5I0");

    const std::vector<Bus> all = Database::GetAllBus();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, "B1");
    EXPECT_EQ(all[1].id, "B2");

    EXPECT_EQ(Database::GetAccessoryPrice("PX1"), 1500);
    // Zero is a genuine price, which is why an unknown id answers -1 and callers must test for a
    // negative value.
    EXPECT_EQ(Database::GetAccessoryPrice("PY1"), 0);
    EXPECT_EQ(Database::GetAccessoryPrice("PZ9"), -1);

    ASSERT_EQ(database->cities.size(), 4u);
    // The lookup shares the component's own record, so the comparison is by identity and not by
    // content.
    EXPECT_EQ(Database::GetCity("A"), database->cities[0]);
    EXPECT_EQ(Database::GetCity("Z"), nullptr);
    // No InitNeighbor call appears in this test: the neighbour lookup is ready once the component
    // has woken.
    ASSERT_NE(Database::GetCity("A")->GetNeighbor("B"), nullptr);
    EXPECT_EQ(Database::GetCity("A")->GetNeighbor("B")->enterFrom, "G-01");
}

TEST_F(DatabaseTest, FaresScanEveryRowOfTheSource)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    const struct {
        const char* from;
        const char* to;
        int fare;
        int passengers;
    } cases[] = {
        {"A", "B", 100, 3},  // the first row wins over the later row listing B again
        {"A", "C", 300, 9},  // only in the second row of A
        {"B", "A", 110, 4},
        {"B", "C", 50, 6},
        {"C", "B", 70, 2},
        {"D", "C", 0, 0},    // a row without neighbours
        {"Z", "A", 0, 0},    // no row at all
        {"A", "Z", 0, 0},
    };
    // Fare and passenger count come from the same matching entry. For A to C the first row of A
    // has no C, so the scan must go on to the second row and find 300 and 9 there. D to C gives
    // zeros although the map has that edge, because the fare table does not list it.
    for (const auto& c : cases) {
        EXPECT_EQ(database->GetFare(c.from, c.to), c.fare) << c.from << "->" << c.to;
        EXPECT_EQ(database->GetPassengerRoute(c.from, c.to), c.passengers) << c.from << "->" << c.to;
    }
}

TEST_F(DatabaseTest, AccumulatedFareAddsEachLegFromTheLaterCityBack)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    // Fares differ by direction in this catalogue, which exposes the order of travel: forwards the
    // legs would add up to 100 + 50 = 150, backwards they give 70 + 110 = 180. The second argument
    // is the index of the city to count back from, so index 0 has no leg.
    const std::vector<std::string> passed{"A", "B", "C"};
    EXPECT_EQ(database->GetAccumulatedFare(passed, 2), 70 + 110);  // C to B, then B to A
    EXPECT_EQ(database->GetAccumulatedFare(passed, 1), 110);
    EXPECT_EQ(database->GetAccumulatedFare(passed, 0), 0);
    EXPECT_EQ(database->GetAccumulatedFare(passed, 7), 180);  // legs past the end are left out
    EXPECT_EQ(database->GetAccumulatedFare({}, 3), 0);
}

TEST_F(DatabaseTest, GroupAndShopOffersAreFoundByIdOrNotAtAll)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    ASSERT_NE(database->GetVehicleGroup("G1"), nullptr);
    EXPECT_EQ(database->GetVehicleGroup("G1")->Vehicles.at(0).vehicleId, "Car");
    EXPECT_EQ(database->GetVehicleGroup("G2"), nullptr);
    ASSERT_NE(database->GetBusModel("B2"), nullptr);
    // Two offers name B2, and 700 rather than 1 shows that the first is returned, whatever its
    // inventory flag says.
    EXPECT_EQ(database->GetBusModel("B2")->VirtualCurrencyPrices, 700);
    EXPECT_EQ(database->GetBusModel("B1"), nullptr);
}

TEST_F(DatabaseTest, WorldMapFollowsEachCitysOwnNeighbourList)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    database->SetWorldMap();
    EXPECT_EQ(database->worldMap.VertexNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The path runs from the first argument to the second but is listed from the destination back.
    // Distance belongs to the search made last, here 5 + 10 = 15, so it has to be read before
    // another search.
    EXPECT_EQ(database->worldMap.shortest_path("C", "A"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(database->worldMap.Distance(), 15);
    // D lists C, but nobody lists D: the edge is one way.
    EXPECT_EQ(database->worldMap.shortest_path("D", "A").size(), 4u);
    // With no route the result holds the start alone, so callers recognise a failure by a size of
    // one and not by an empty list.
    EXPECT_EQ(database->worldMap.shortest_path("A", "D"), (std::vector<std::string>{"A"}));
}

TEST_F(DatabaseTest, LoadingKeepsWhatTheTextLacksAndRefusesMalformedText)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    // The first text breaks off inside an array and the second is valid JSON with a number where a
    // list belongs. Both are refused without touching the two buses already loaded.
    EXPECT_FALSE(database->LoadCatalogue("{\"buses\": [oops"));
    EXPECT_FALSE(database->LoadCatalogue(R"({"buses": 3})"));
    EXPECT_EQ(database->buses.size(), 2u);

    // This component owns the lookups already, so a later load rebuilds them at once.
    EXPECT_TRUE(database->LoadCatalogue(R"({"buses": [{"id": "B7"}]})"));
    // A section present in the text replaces the old one as a whole, so B1 and B2 are gone, while
    // the absent cities section keeps its four entries.
    EXPECT_EQ(database->buses.size(), 1u);
    EXPECT_EQ(database->cities.size(), 4u);
    EXPECT_EQ(Database::GetBus("B7").id, "B7");
    EXPECT_EQ(Database::GetBus("B1").id, "");
}

TEST_F(DatabaseTest, RepeatedIdsKeepTheFirstEntryAndAreReported)
{
    MakeDatabase(R"({"buses": [{"id": "B1", "model": "first"}, {"id": "B1", "model": "second"}],
                     "steers": [{"id": "SW", "mode": 2}, {"id": "SW", "mode": 1}]})");

    EXPECT_EQ(Database::GetBus("B1").model, "first");
    // GetAllBus reads the lookup, so the dropped duplicate does not appear there either.
    EXPECT_EQ(Database::GetAllBus().size(), 1u);
    EXPECT_EQ(Database::GetSteer("SW").mode, Steer::SteerMode::Arrow);
    // Comparing the complete log also proves that the sections missing from this text are not
    // reported.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Catalogue has a second bus with id:B1",
                                                     "Catalogue has a second steer with id:SW"}));
}

TEST_F(DatabaseTest, LookupsOutliveACopyOfTheCatalogueAndTheComponentThatFilledThem)
{
    Database* persistent = MakeDatabase(kSmallCatalogue, "First");
    // Waking the second component replaces the shared lookups instead of merging into them, so B1
    // disappears although its catalogue is still alive.
    Database* copy = MakeDatabase(R"({"buses": [{"id": "S1"}]})", "Second");
    EXPECT_EQ(Database::GetBus("B1").id, "") << "the catalogue that woke last fills the lookups";
    EXPECT_EQ(Database::GetBus("S1").id, "S1");

    // A scene's copy going away hands the lookups back to the catalogue still alive.
    engine::Destroy(&copy->gameObject());
    // Destruction takes effect while the frame runs, so the lookups are read only after this step.
    // From here on the pointer to the copy must not be used.
    Step();
    EXPECT_EQ(Database::GetBus("S1").id, "");
    EXPECT_EQ(Database::GetBus("B1").model, "M1");
    EXPECT_EQ(Database::GetCity("A"), persistent->cities[0]) << "the live catalogue's own records";
    // The second catalogue had no price list, so finding this price shows that the handover
    // restores more than buses and cities.
    EXPECT_EQ(Database::GetAccessoryPrice("PX1"), 1500);

    // With no catalogue left the lookups keep their copies: they live for the whole process.
    engine::Destroy(&persistent->gameObject());
    Step();
    EXPECT_EQ(Database::GetBus("B1").model, "M1");
    // The count of two comes from the shared lookups, since the component that owned the catalogue
    // no longer exists.
    EXPECT_EQ(Database::GetAllBus().size(), 2u);
    ASSERT_NE(Database::GetCity("B"), nullptr);
    EXPECT_EQ(Database::GetCity("B")->name, "Beta");
}

TEST_F(DatabaseTest, SetJsonToPlayerPrefsStoresText)
{
    Database* database = MakeDatabase(kSmallCatalogue);
    // The text is stored as given, under the given key, and read back unchanged.
    database->SetJsonToPlayerPrefs("RainData", R"({"state":1})");
    EXPECT_EQ(engine::StoredSettings::GetString("RainData"), R"({"state":1})");
}

// Checks from LateUpdate, through a second connection to the settings file, which keys are stored.
class StoredKeyProbe : public engine::Behaviour {
public:
    std::filesystem::path folder;
    std::vector<std::string> keys;
    std::vector<bool> storedInFile;
    // Starts as true so that a probe that never ran fails the test instead of passing by default.
    bool pending = true;

    void LateUpdate() override
    {
        // A fresh connection sees what has reached the file, whereas the running engine's own
        // settings would also show changes not yet written.
        auto reader = engine::SettingsStore::OpenInFolder(folder);
        storedInFile.clear();
        for (const std::string& key : keys) {
            storedInFile.push_back(reader->HasKey(key));
        }
        // Taken inside the same frame as the file check, so a write put off until later would
        // still count as pending.
        pending = engine::StoredSettings::Current()->HasPendingChanges();
    }
};

// Uses a settings file, so that a probe can tell a flushed removal from one still pending.
class DeveloperSwitchTest : public testing::Test {
protected:
    static engine::Engine::Options Options(const std::filesystem::path& folder)
    {
        engine::Engine::Options options;
        options.storageFolder = folder;
        return options;
    }

    DeveloperSwitchTest() : engine_(std::make_unique<engine::Engine>(Options(folder_.path()))) {}
    ~DeveloperSwitchTest() override { engine_.reset(); }

    // The folder must be declared before the engine: members are built in order, and the engine's
    // options need the path. The destructor ends the engine first, so the settings file is closed
    // before its folder goes away.
    busgame::test::TempFolder folder_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DeveloperSwitchTest, EachSwitchDeletesItsKeyAndWritesTheFileAtOnce)
{
    // The order matters, because the expected flags below are matched by position. The first four
    // keys each have a switch of their own, while "cash" disappears only when everything is reset.
    const std::vector<std::string> keys{"fuels", "busId", "sCustomLiveryHD", "sLiveries", "cash"};
    engine::GameObject* object = engine::GameObject::Create("GameController");
    Database* database = object->AddComponent<Database>();
    StoredKeyProbe* probe = object->AddComponent<StoredKeyProbe>();
    probe->folder = folder_.path();
    probe->keys = keys;

    const struct {
        // A pointer to member lets one loop set a different switch of the same component for each
        // case.
        bool Database::*flag;
        std::vector<bool> stored;  // per key above, after the frame
    } cases[] = {
        {&Database::DoResetFuel, {false, true, true, true, true}},
        {&Database::DoResetPlayerBusId, {true, false, true, true, true}},
        {&Database::DoResetLiveryNameHD, {true, true, false, true, true}},
        {&Database::DoResetLiveries, {true, true, true, false, true}},
        {&Database::DoResetPlayerPrefs, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        for (const std::string& key : keys) {
            // Every case writes all keys again, since the previous one has removed at least one of
            // them.
            engine::StoredSettings::SetString(key, "value");
        }
        // This frame runs with no switch set, so the removal seen in the next frame can only come
        // from the switch.
        engine_->Frame(1.0f / 60.0f);
        database->*c.flag = true;
        engine_->Frame(1.0f / 60.0f);
        // The component clears the switch itself, so one setting causes one deletion and not one
        // per frame.
        EXPECT_FALSE(database->*c.flag);
        EXPECT_EQ(probe->storedInFile, c.stored);
        EXPECT_FALSE(probe->pending);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The same expectation is checked in the live settings, so the file and the values
            // that the game reads agree.
            EXPECT_EQ(engine::StoredSettings::HasKey(keys[i]), c.stored[i]) << keys[i];
        }
    }
}

// The sample world's catalogue, as the menu scene loads it.
TEST_F(DatabaseTest, ShippedCatalogueIsConsistent)
{
    const std::optional<std::string> text = engine::Resources::LoadText("data/catalogue");
    ASSERT_TRUE(text);
    Database* database = MakeDatabase(*text);
    database->SetWorldMap();

    EXPECT_EQ(Database::GetBus("JB-001").id, "JB-001");
    EXPECT_GE(database->buses.size(), 2u);
    EXPECT_GE(database->cities.size(), 5u);
    EXPECT_EQ(Database::GetSteer("SW").mode, Steer::SteerMode::Wheel);
    EXPECT_FALSE(database->defaultHorns.empty());

    // Accepts letters, digits and underscores with no leading digit: "A_B_01" passes, "JB-001"
    // fails on its dash. The casts are needed because the character functions are undefined for
    // negative values, which a plain char can have.
    const auto isIdentifier = [](const std::string& name) {
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
        for (char ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
        }
        return true;
    };
    std::set<AreaType> trackKinds;
    for (const auto& city : database->cities) {
        ASSERT_TRUE(city);
        EXPECT_TRUE(isIdentifier(city->id)) << city->id;
        EXPECT_NE(database->GetVehicleGroup(city->vehicleGroupId), nullptr) << city->id;
        for (const City::Neighbor& neighbor : city->neighbors) {
            const std::string way = city->id + "->" + neighbor.id;
            const auto other = Database::GetCity(neighbor.id);
            // Asserted rather than expected, because the next line reads through the pointer. Each
            // city checks its own outgoing edges, so a road needs an entry, a fare and a passenger
            // count in both directions.
            ASSERT_TRUE(other) << way;
            EXPECT_NE(other->GetNeighbor(city->id), nullptr) << way << " has no way back";
            EXPECT_GT(database->GetFare(city->id, neighbor.id), 0) << way;
            EXPECT_GT(database->GetPassengerRoute(city->id, neighbor.id), 0) << way;
            // A neighbour without tracks yields an empty list and is skipped. The temporary vector
            // lives as long as the loop, so the track references stay valid.
            for (const City::Track& track : neighbor.tracks.value_or(std::vector<City::Track>{})) {
                EXPECT_TRUE(isIdentifier(track.name)) << track.name;
                EXPECT_NE(database->GetVehicleGroup(track.vehicleGroupId), nullptr) << track.name;
                trackKinds.insert(track.areaType);
            }
        }
        for (const auto& target : database->cities) {
            if (target != city) {
                // A path of one vertex means no route, as in the small catalogue. The two loops
                // ask for every ordered pair of different cities, so one-way gaps are found too.
                EXPECT_GT(database->worldMap.shortest_path(target->id, city->id).size(), 1u)
                    << city->id << " cannot reach " << target->id;
            }
        }
    }
    // Set equality works both ways: each of the three kinds must occur on some track, and no track
    // may have another kind.
    EXPECT_EQ(trackKinds, (std::set<AreaType>{AreaType::TOLL, AreaType::PORT, AreaType::INBETWEEN}));

    for (const Bus& bus : database->buses) {
        EXPECT_FALSE(bus.model.empty()) << bus.id;
        EXPECT_FALSE(bus.defaultLivery.empty()) << bus.id;
        EXPECT_NE(database->GetBusModel(bus.id), nullptr) << bus.id;
        for (const Accessory& accessory : database->accessoryList.accessoryList) {
            if (bus.IsCompatible(accessory.id)) {
                // Zero passes as a valid price, while the -1 of an unknown price id fails.
                // Accessories that fit no bus are not checked.
                EXPECT_GE(Database::GetAccessoryPrice(accessory.priceID), 0) << accessory.priceID;
            }
        }
    }
    EXPECT_NE(database->accessoryList.GetAccessory("X1"), nullptr);
    EXPECT_TRUE(Database::GetBus("JB-001").IsDefault("X1-RT2I0"));
}

}  // namespace
