/*
 * Checks a two-level map in which indexing a new outer key inserts an empty inner map, while
 * ContainsKey only looks and inserts nothing.
 */
#include "game/core/MultiKeyDictionary.hpp"

#include <string>

#include <gtest/gtest.h>

TEST(MultiKeyDictionaryTest, ReadingANewOuterKeyAddsAnEmptyInnerMap) {
    MultiKeyDictionary<std::string, int, float> dict;
    EXPECT_TRUE(dict["bus"].empty());
    EXPECT_EQ(dict.size(), 1u);
    // Indexing yields the stored inner map itself, so this write is still there on the next
    // lookup.
    dict["bus"][2] = 0.5f;
    EXPECT_EQ(dict["bus"].at(2), 0.5f);
    EXPECT_EQ(dict.size(), 1u);
}

TEST(MultiKeyDictionaryTest, ContainsKeyNeedsBothKeysAndAddsNothing) {
    MultiKeyDictionary<std::string, int, float> dict;
    EXPECT_FALSE(dict.ContainsKey("missing", 1));
    EXPECT_TRUE(dict.empty());

    dict["bus"][1] = 1.0f;
    EXPECT_TRUE(dict.ContainsKey("bus", 1));
    EXPECT_FALSE(dict.ContainsKey("bus", 2));
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict["bus"].size(), 1u);
}
