/*
 * Checks a livery list whose successful lookups are remembered per bus. The memo must never hide a
 * livery added later or point at the wrong entry after a removal, and it stays out of the JSON.
 */
#include "game/core/BusLiveryData.hpp"

#include <gtest/gtest.h>

#include "engine/serialization/Json.hpp"

TEST(BusLiveryDataTest, AMissIsNotMemoised) {
    BusLiveryData data;
    // Asking before the livery exists matters: a remembered miss would make the lookup after the
    // add fail.
    EXPECT_EQ(data.GetLivery("JB-001"), nullptr);
    data.AddLivery({"JB-001", "JB-001.png", "/pick/one.png"});
    auto* found = data.GetLivery("JB-001");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->liveryFile, "/pick/one.png");
}

TEST(BusLiveryDataTest, TheFirstLiveryOfABusWinsAndRemovalTakesOnlyIt) {
    BusLiveryData data;
    data.AddLivery({"A", "A.png", "first"});
    data.AddLivery({"B", "B.jpg", "b"});
    data.AddLivery({"A", "A.jpg", "second"});
    // This lookup and the one for B fill the memo before the removal, so that stale entries would
    // show up below.
    ASSERT_NE(data.GetLivery("A"), nullptr);
    EXPECT_EQ(data.GetLivery("A")->liveryFile, "first");
    ASSERT_NE(data.GetLivery("B"), nullptr);

    data.RemoveLivery("A");
    ASSERT_EQ(data.liveryList.size(), 2u);
    // Both memo entries must follow the list: B moved down, A's next livery is found afresh.
    ASSERT_NE(data.GetLivery("B"), nullptr);
    EXPECT_EQ(data.GetLivery("B")->liveryFile, "b");
    ASSERT_NE(data.GetLivery("A"), nullptr);
    EXPECT_EQ(data.GetLivery("A")->liveryFile, "second");
}

TEST(BusLiveryDataTest, RemovingTheLiveryOfABusWithoutOneChangesNothing) {
    BusLiveryData data;
    data.AddLivery({"A", "A.png", "a"});
    ASSERT_NE(data.GetLivery("A"), nullptr);
    data.RemoveLivery("Z");
    ASSERT_EQ(data.liveryList.size(), 1u);
    EXPECT_EQ(data.GetLivery("A")->liveryName, "A.png");
}

TEST(BusLiveryDataTest, JsonHoldsOnlyTheList) {
    BusLiveryData data;
    data.AddLivery({"A", "A.png", "/x.png"});
    // The lookup fills the memo first, so the JSON below would reveal it if it were written.
    ASSERT_NE(data.GetLivery("A"), nullptr);
    EXPECT_EQ(engine::JsonUtility::ToJson(data),
              R"({"liveryList":[{"busID":"A","liveryName":"A.png","liveryFile":"/x.png"}]})");
}
