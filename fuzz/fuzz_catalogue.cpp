// The catalogue loaded from any text: a load that fails changes nothing; after a load every static lookup
// by id gives the entry with that id that the catalogue documents (the first, for accessories the last),
// and the loaded catalogue saved as text loads into a second catalogue equal to it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "FuzzCheck.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/serialization/Json.hpp"
#include "game/core/Database.hpp"

namespace {

using busgame::fuzz::Check;
using busgame::fuzz::Printable;

// Only the CatalogueData base goes into the text, so comparing two of these texts says nothing
// about other state a Database holds.
std::string Saved(const Database& database) {
    return engine::JsonUtility::ToJson(static_cast<const CatalogueData&>(database));
}

// Can be called more than once under the same engine. The caller gets a plain pointer to a
// component of the new object, and must read `loaded` to learn whether the text was accepted.
Database* MakeDatabase(const std::string& text, bool& loaded) {
    engine::GameObject* object = engine::GameObject::Create("GameController");
    object->SetActive(false);  // loaded before it wakes, as the menu scene does it
    Database* database = object->AddComponent<Database>();
    loaded = database->LoadCatalogue(text);
    // The object wakes even after a failed load, so the failure path also compares a database that
    // has been active.
    object->SetActive(true);
    return database;
}

// Walks the list in order and counts first occurrences. With ids A, B, A it looks up A and B,
// expects them at positions 0 and 1 of GetAllBus, skips the second A, and expects a final size of
// 2.
void CheckBuses(const Database& database) {
    std::set<std::string> seen;
    std::size_t unique = 0;
    for (const Bus& bus : database.buses) {
        if (!seen.insert(bus.id).second) continue;
        const Bus found = Database::GetBus(bus.id);
        Check(found.id == bus.id && found.model == bus.model && found.defaultLivery == bus.defaultLivery &&
                  found.defaultPurchaseIDJSON == bus.defaultPurchaseIDJSON &&
                  found.compatibleAccessoryJSON == bus.compatibleAccessoryJSON,
              "a bus lookup gives the first bus of that id", Printable(bus.id));
        Check(Database::GetAllBus().at(unique++).id == bus.id, "all buses come once each, in catalogue order");
        // The id lists inside the record are texts of their own; any answer must fit the question.
        const std::string purchase = found.GetPurchaseID("C");
        // The size test must come first: for a one-character id, size() - 2 wraps around and
        // compare would throw std::out_of_range.
        Check(purchase.empty() || (purchase.size() >= 2 && purchase.compare(purchase.size() - 2, 2, "-C") == 0),
              "a purchase id found for a container ends in that container", Printable(purchase));
        // Both answers are dropped; the calls are here only to run the record's own id texts
        // through their parsing.
        found.IsDefault(purchase);
        found.IsCompatible(bus.model);
    }
    // The loop catches a missing or misplaced bus; this catches extra entries after the last
    // expected one.
    Check(Database::GetAllBus().size() == unique, "all buses come once each, in catalogue order");
}

void CheckCities(const Database& database) {
    std::set<std::string> seen;
    for (const auto& city : database.cities) {
        // The null test short-circuits, so an empty city entry is skipped before its id is read.
        if (!city || !seen.insert(city->id).second) continue;
        Check(Database::GetCity(city->id) == city, "a city lookup gives the first city of that id",
              Printable(city->id));
        // Made afresh for each city, since the same neighbour id may rightly appear under several
        // cities with different distances.
        std::set<std::string> neighbours;
        for (const City::Neighbor& neighbor : city->neighbors) {
            if (!neighbours.insert(neighbor.id).second) continue;
            const City::Neighbor* found = city->GetNeighbor(neighbor.id);
            Check(found && found->id == neighbor.id && found->distance == neighbor.distance &&
                      found->enterFrom == neighbor.enterFrom,
                  "a neighbour lookup gives the first neighbour of that id", Printable(neighbor.id));
        }
    }
}

void CheckOtherLookups(Database& database) {
    std::set<std::string> steers, prices, groups, offers;
    for (const Steer& steer : database.steers)
        if (steers.insert(steer.id).second)
            Check(Database::GetSteer(steer.id) == steer, "a steer lookup gives the first steer of that id");
    for (const auto& price : database.accessoryCost.priceList)
        if (prices.insert(price.id).second)
            Check(Database::GetAccessoryPrice(price.id) == price.value,
                  "a price lookup gives the first price of that id", Printable(price.id));
    for (const VehicleGroup& group : database.vehicleGroups)
        if (groups.insert(group.GroupId).second) {
            // Only the id is compared, so with duplicate group ids whichever entry answers passes.
            const VehicleGroup* found = database.GetVehicleGroup(group.GroupId);
            Check(found && found->GroupId == group.GroupId, "a group lookup gives a group of that id");
        }
    for (const ShopBusModel& offer : database.shopBusData)
        if (offers.insert(offer.BusId).second) {
            const ShopBusModel* found = database.GetBusModel(offer.BusId);
            Check(found && found->BusId == offer.BusId, "an offer lookup gives an offer of that bus");
        }
    const auto& accessories = database.accessoryList.accessoryList;
    // The index is tested before it is decremented, so three entries give 2, 1, 0 and an empty
    // list never enters the body.
    for (std::size_t i = accessories.size(); i-- > 0;) {
        const Accessory* found = database.accessoryList.GetAccessory(accessories[i].id);
        Check(found != nullptr && found->id == accessories[i].id,
              "an accessory lookup gives an accessory of that id", Printable(accessories[i].id));
    }
    database.SetWorldMap();
    std::vector<std::string> route;
    for (const auto& city : database.cities)
        if (city) route.push_back(city->id);
    // The fare itself is not checked. The route strings together all non-null cities in catalogue
    // order, duplicates included, whether or not they are neighbours; with no cities it is empty
    // and the count is 0.
    database.GetAccumulatedFare(route, static_cast<int>(route.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzing processes that run side by side on separate paths.
    static const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("busgame-fuzz-catalogue-" + std::to_string(::getpid()));
    // The static initialiser runs once per process, so the silent log sink is installed at the
    // first input only; the comma expression just supplies a value.
    static bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    // Built with an explicit size because the input is not null-terminated and may contain zero
    // bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Nothing is written to a file; the data path points into the temporary folder all the same.
    engine::Engine::Options options;
    options.storageFolder = storage;
    options.inMemoryStore = true;
    engine::Engine engine(options);

    bool loaded = false;
    Database* database = MakeDatabase(text, loaded);
    const std::string saved = Saved(*database);
    if (!loaded) {
        // A fresh database loaded from an empty JSON object serves as the untouched state. The
        // call overwrites `loaded`, which is no longer needed on this path.
        Check(saved == Saved(*MakeDatabase("{}", loaded)), "a catalogue that fails to load is left as it was",
              Printable(text));
        return 0;
    }
    // The static lookups take no database, so the first catalogue is checked before a second one
    // exists in this engine.
    CheckBuses(*database);
    CheckCities(*database);
    CheckOtherLookups(*database);

    bool reloaded = false;
    Database* second = MakeDatabase(saved, reloaded);
    Check(reloaded, "a saved catalogue loads again", Printable(saved));
    // The comparison starts from the saved text, not the input, so spacing or key order in the
    // input cannot cause a mismatch.
    Check(Saved(*second) == saved, "a saved catalogue loads back equal", Printable(saved));
    CheckBuses(*second);
    CheckCities(*second);
    // Loading into the catalogue that owns the lookups rebuilds them at once.
    Check(second->LoadCatalogue(text), "a catalogue that loaded once loads again");
    // This time the load ran on an object already active, unlike in MakeDatabase, so the lookups
    // are checked again.
    CheckBuses(*second);
    CheckCities(*second);
    CheckOtherLookups(*second);
    return 0;
}
