/*
 * Checks that the horn list and the index over it, keyed by bus and slot, stay in agreement. The
 * list is what gets saved, while the index is filled by adding horns or by the first lookup that
 * finds it empty. Removal has to update both, so the tests look up the surviving horns afterwards.
 */
#include "game/core/BusHornData.hpp"

#include <gtest/gtest.h>

#include "engine/serialization/Json.hpp"

namespace {

// Builds a horn whose file name follows from its slot: slot 2 gives "Horn-002.wav".
BusHornModel Horn(const std::string& bus, int slot, const std::string& path = "") {
    return {bus, slot, "Horn-00" + std::to_string(slot) + ".wav", path};
}

}  // namespace

TEST(BusHornDataTest, TheFirstLookupAfterALoadRebuildsTheIndex) {
    BusHornData saved;
    saved.AddBusHornModel("A", Horn("A", 0, "/a0.wav"));
    saved.AddBusHornModel("A", Horn("A", 2, "/a2.wav"));
    saved.AddBusHornModel("B", Horn("B", 0, "/b0.wav"));

    auto loaded = engine::JsonUtility::FromJson<BusHornData>(engine::JsonUtility::ToJson(saved));
    ASSERT_TRUE(loaded.has_value());
    // The loaded object has a list but an empty index, so this first call has to build the index
    // before it can find slot 2.
    auto* horn = loaded->GetBusHornModelAt("A", 2);
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->originalPath, "/a2.wav");
    EXPECT_EQ(loaded->GetBusHornModelAt("A", 1), nullptr);
    // Served from the rebuilt index now, for another bus too.
    ASSERT_NE(loaded->GetBusHornModelAt("B", 0), nullptr);
    EXPECT_EQ(loaded->GetBusHornModelAt("B", 0)->originalPath, "/b0.wav");
}

TEST(BusHornDataTest, AnIndexInUseIsNotRebuiltForAMiss) {
    BusHornData data;
    data.AddBusHornModel("A", Horn("A", 0));
    // Appended behind the index's back: the index is not empty, so a miss stays a miss.
    data.busHornModelList.push_back(Horn("A", 1));
    EXPECT_EQ(data.GetBusHornModelAt("A", 1), nullptr);
    EXPECT_NE(data.GetBusHornModelAt("A", 0), nullptr);
}

TEST(BusHornDataTest, RemovingASlotOfOneBusLeavesTheOtherBuses) {
    BusHornData data;
    data.AddBusHornModel("A", Horn("A", 1, "/a1"));
    data.AddBusHornModel("B", Horn("B", 1, "/b1"));
    data.AddBusHornModel("A", Horn("A", 2, "/a2"));

    // B's horn moves from list position 1 to 0 and A's slot 2 from position 2 to 1, so lookups
    // based on the old positions would return the wrong horn.
    data.RemoveBusHornModel("A", 1);

    ASSERT_EQ(data.busHornModelList.size(), 2u);
    EXPECT_EQ(data.GetBusHornModelAt("A", 1), nullptr);
    ASSERT_NE(data.GetBusHornModelAt("B", 1), nullptr);
    EXPECT_EQ(data.GetBusHornModelAt("B", 1)->originalPath, "/b1");
    ASSERT_NE(data.GetBusHornModelAt("A", 2), nullptr);
    EXPECT_EQ(data.GetBusHornModelAt("A", 2)->originalPath, "/a2");
}

TEST(BusHornDataTest, RemovalTakesEveryDuplicateOfTheSlot) {
    BusHornData data;
    // Assigning the list directly allows a duplicate slot and bypasses the add method, so removal
    // must work from the list itself.
    data.busHornModelList = {Horn("A", 0), Horn("B", 0), Horn("A", 0)};
    data.RemoveBusHornModel("A", 0);
    ASSERT_EQ(data.busHornModelList.size(), 1u);
    EXPECT_EQ(data.busHornModelList.front().busID, "B");
}
