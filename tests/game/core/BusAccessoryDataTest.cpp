/*
 * Checks how accessory records are looked up by bus and how the whole store travels to JSON and
 * back. Models, texts, colours and strobe colours sit in separate lists, so a bus can be known to
 * one list and absent from the others. The bus lookups hand out a pointer into the first matching
 * entry, or null when the bus has none.
 */
#include "game/core/BusAccessoryData.hpp"

#include <gtest/gtest.h>

#include "engine/serialization/Json.hpp"

TEST(BusAccessoryDataTest, PurchaseIdIsFoundByTheContainerAfterTheLastDash) {
    // Two entries could claim container C2: "a-b-C2" is returned, the first in the list. What
    // follows its last dash is "C2", so asking for "b-C2" finds nothing even though the id ends
    // that way.
    BusAccessoryModel model{"JB-001", {"a-b-C2", "x-C1", "C2"}};
    EXPECT_EQ(model.GetPurchaseID("C2"), "a-b-C2");
    EXPECT_EQ(model.GetPurchaseID("C1"), "x-C1");
    EXPECT_EQ(model.GetPurchaseID("b-C2"), "");
    EXPECT_EQ(model.GetPurchaseID("C3"), "");
}

TEST(BusAccessoryDataTest, LookupsGiveTheFirstEntryOfTheBusOrNone) {
    BusAccessoryData data;
    data.AddBusAccessoryModel({"A", {"first-C1"}});
    data.AddBusAccessoryModel({"A", {"second-C1"}});
    data.AddBusStrobeColor({"B", {{"s-C1", engine::Color::red(), engine::Color::green(), engine::Color::blue()}}});

    ASSERT_NE(data.GetBusAccessoryModel("A"), nullptr);
    EXPECT_EQ(data.GetBusAccessoryModel("A")->purchaseIDs.front(), "first-C1");
    // Adding does not replace: both models of bus A stay in the list, and the second is merely out
    // of the lookup's reach.
    EXPECT_EQ(data.accModels.size(), 2u);
    EXPECT_EQ(data.GetBusAccessoryModel("B"), nullptr);
    EXPECT_EQ(data.GetBusAccessoryText("A"), nullptr);
    EXPECT_EQ(data.GetBusAccessoryColor("A"), nullptr);

    auto* strobe = data.GetBusStrobeColor("B");
    ASSERT_NE(strobe, nullptr);
    ASSERT_NE(strobe->GetCustomColor("s-C1"), nullptr);
    EXPECT_EQ(strobe->GetCustomColor("s-C1")->color2, engine::Color::green());
    EXPECT_EQ(strobe->GetCustomColor("other"), nullptr);
}

TEST(BusAccessoryDataTest, JsonOfOnePurchaseListsEveryFieldInOrder) {
    BusAccessoryData data;
    data.AddBusAccessoryModel({"JB-001", {"horn-C1"}});
    EXPECT_EQ(engine::JsonUtility::ToJson(data),
              R"({"accModels":[{"busID":"JB-001","purchaseIDs":["horn-C1"]}],)"
              R"("accTexts":[],"accColors":[],"strobeColors":[]})");
}

TEST(BusAccessoryDataTest, CosmeticsSurviveAJsonRoundTrip) {
    BusAccessoryData data;
    // Quarters and halves are exact in binary floating point, so decimal text can carry them
    // without rounding.
    BusAccessoryText text{"JB-001", {{"sign-C3", "HELLO", engine::Color(0.25f, 0.5f, 0.75f, 1.0f)}}};
    data.AddBusAccessoryText(text);
    data.AddBusAccessoryColor({"JB-001", {{"sign-C3", engine::Color::yellow()}}});

    auto back = engine::JsonUtility::FromJson<BusAccessoryData>(engine::JsonUtility::ToJson(data));
    ASSERT_TRUE(back.has_value());
    auto* texts = back->GetBusAccessoryText("JB-001");
    ASSERT_NE(texts, nullptr);
    ASSERT_NE(texts->GetCustomText("sign-C3"), nullptr);
    EXPECT_EQ(texts->GetCustomText("sign-C3")->text, "HELLO");
    EXPECT_EQ(texts->GetCustomText("sign-C3")->color, engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_NE(back->GetBusAccessoryColor("JB-001"), nullptr);
    EXPECT_EQ(back->GetBusAccessoryColor("JB-001")->GetCustomColor("sign-C3")->color, engine::Color::yellow());
}
