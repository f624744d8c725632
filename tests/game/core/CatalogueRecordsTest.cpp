/*
 * Checks the rules of the bus and city records that the catalogue is made of. A bus keeps its
 * default purchases and compatible accessories as JSON text, which its queries read, and a text
 * that is not an array of strings matches nothing. A city finds neighbours through a lookup that
 * InitNeighbor fills from the neighbour list, and copying a city copies the list but leaves the
 * lookup empty.
 */
#include "game/core/CatalogueRecords.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

Bus MakeBus(std::string purchases, std::string compatible)
{
    Bus bus;
    bus.id = "JB-001";
    bus.model = "Model";
    bus.defaultLivery = "Livery";
    bus.defaultPurchaseIDJSON = std::move(purchases);
    bus.compatibleAccessoryJSON = std::move(compatible);
    return bus;
}

TEST(Bus, PurchaseIdIsFoundByTheContainerAfterTheLastSeparator)
{
    // C1 ends two entries, so the order of the list decides between them. X sits in the middle of
    // "A3-X-C3" and therefore names no container.
    const Bus bus = MakeBus(R"(["A1-C1","A2-C2","A3-X-C3","A4-C1"])", "");
    const struct {
        const char* container;
        const char* expected;
    } cases[] = {
        {"C1", "A1-C1"},    // first of two for the same container
        {"C2", "A2-C2"},
        {"C3", "A3-X-C3"},  // only the last piece names the container
        {"X", ""},
        {"C4", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bus.GetPurchaseID(c.container), c.expected) << c.container;
    }
}

TEST(Bus, DefaultAndCompatibleAreExactMatches)
{
    // The two lists hold different kinds of id: defaults are full purchase ids such as "A1-C1",
    // compatible entries are bare accessory ids such as "A1". Neither query accepts the other's
    // form.
    const Bus bus = MakeBus(R"(["A1-C1"])", R"(["A1","B2"])");
    EXPECT_TRUE(bus.IsDefault("A1-C1"));
    EXPECT_FALSE(bus.IsDefault("A1"));
    EXPECT_FALSE(bus.IsDefault("a1-c1"));
    EXPECT_TRUE(bus.IsCompatible("B2"));
    EXPECT_FALSE(bus.IsCompatible("A1-C1"));
}

TEST(Bus, EmptyOrMalformedTextsMatchNothing)
{
    // The fourth to sixth texts are valid JSON of the wrong shape. In the array that ends with 3,
    // one element that is not a string spoils the whole list, so its "A1-C1" does not match
    // either.
    const char* texts[] = {"", "not json", "[\"A1-C1\"", "{\"A1-C1\":1}", "[\"A1-C1\",3]", "\"A1-C1\""};
    for (const char* text : texts) {
        const Bus bus = MakeBus(text, text);
        EXPECT_FALSE(bus.IsDefault("A1-C1")) << text;
        EXPECT_FALSE(bus.IsCompatible("A1-C1")) << text;
        EXPECT_EQ(bus.GetPurchaseID("C1"), "") << text;
    }
    EXPECT_FALSE(Bus{}.IsDefault(""));
    EXPECT_FALSE(Bus{}.IsCompatible(""));
}

TEST(Bus, EqualityComparesIdModelAndLivery)
{
    const Bus base = MakeBus("", "");
    // Only the JSON texts differ from the base, and they take no part in equality.
    Bus otherJson = MakeBus(R"(["A1-C1"])", R"(["A1"])");
    EXPECT_TRUE(base == otherJson);
    EXPECT_TRUE(base.Equals(otherJson));

    Bus otherModel = base;
    otherModel.model = "Other";
    Bus otherLivery = base;
    otherLivery.defaultLivery = "Other";
    Bus otherId = base;
    otherId.id = "JB-002";
    for (const Bus* other : {&otherModel, &otherLivery, &otherId}) {
        EXPECT_TRUE(base != *other);
        EXPECT_FALSE(base.Equals(*other));
    }
}

City MakeCity()
{
    City city;
    city.id = "A";
    city.name = "Alpha";
    city.areaType = AreaType::PORT;
    city.station = "Station";
    city.mapPoint = "MapA";
    city.mapId = "MiniA";
    city.licensePlateCode = "AA";
    city.vehicleGroupId = "G";
    city.isInBetween = true;
    city.hasGate = true;
    City::Track track;
    track.name = "A_B_01";
    track.enterFrom = "G-01";
    city.neighbors.push_back({"B", 10, "G-01", "MiniB", std::vector<City::Track>{track}});
    city.neighbors.push_back({"C", 20, "G-02", "MiniC", std::nullopt});
    // Repeats B with other values, so a test can tell which of the two entries the lookup kept.
    city.neighbors.push_back({"B", 99, "G-09", "MiniX", std::nullopt});
    return city;
}

TEST(City, InitNeighborKeepsTheFirstOfARepeatedId)
{
    City city = MakeCity();
    // Until InitNeighbor has run, even a listed neighbour is not found.
    EXPECT_EQ(city.GetNeighbor("B"), nullptr);
    city.InitNeighbor();
    ASSERT_NE(city.GetNeighbor("B"), nullptr);
    EXPECT_EQ(city.GetNeighbor("B")->distance, 10);
    EXPECT_EQ(city.GetNeighbor("C")->enterFrom, "G-02");
    EXPECT_EQ(city.GetNeighbor("D"), nullptr);
    EXPECT_EQ(city.neighborLookup.size(), 2u);
}

TEST(City, CopyIsANewRecordWithAnEmptyLookup)
{
    City city = MakeCity();
    city.InitNeighbor();
    City copy(city);
    EXPECT_TRUE(copy.neighborLookup.empty());
    EXPECT_EQ(copy.id, "A");
    EXPECT_EQ(copy.name, "Alpha");
    EXPECT_EQ(copy.areaType, AreaType::PORT);
    EXPECT_EQ(copy.licensePlateCode, "AA");
    EXPECT_TRUE(copy.isInBetween);
    EXPECT_TRUE(copy.hasGate);
    ASSERT_EQ(copy.neighbors.size(), 3u);
    ASSERT_TRUE(copy.neighbors[0].tracks);
    EXPECT_EQ(copy.neighbors[0].tracks->at(0).name, "A_B_01");
    // MakeCity sets no label, so this is the default of a track carried through the copy.
    EXPECT_EQ(copy.neighbors[0].tracks->at(0).label, "-");
    EXPECT_FALSE(copy.neighbors[1].tracks);

    // Changing the copy must leave the source alone, which holds only if the tracks are copied in
    // depth.
    copy.neighbors[0].tracks->at(0).name = "changed";
    EXPECT_EQ(city.neighbors[0].tracks->at(0).name, "A_B_01");

    // Declared first and assigned afterwards, because an initialiser would call the copy
    // constructor again and leave the assignment operator untested.
    City assigned;
    assigned = city;
    EXPECT_TRUE(assigned.neighborLookup.empty());
    EXPECT_EQ(assigned.neighbors.size(), 3u);
}

}  // namespace
