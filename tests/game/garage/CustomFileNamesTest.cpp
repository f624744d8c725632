#include "game/garage/CustomFileNames.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

using CustomFileNamesTest = GarageFixture;

TEST_F(CustomFileNamesTest, CopiesAreNamedByBusAndSlotWithAnAllowListedExtensionOnly) {
    struct Case {
        std::string bus, picked;
        std::optional<std::string> livery;
    } liveries[] = {
        {"G1", "/sd/My Livery.PNG", "G1.png"},
        {"G1", "/sd/photo.JpEg", "G1.jpg"},
        {"G1", "/sd/../../etc/passwd.jpg", "G1.jpg"},  // the picked name never reaches the copy's name
        {"G1", "/sd/evil.png/..", std::nullopt},
        {"G1", "/sd/pic.gif", std::nullopt},
        {"G1", "/sd/pic.png.exe", std::nullopt},
        {"G1", "/sd/png", std::nullopt},
        {"../G1", "/sd/a.png", std::nullopt},
        {"NOPE", "/sd/a.png", std::nullopt},
    };
    for (const auto& c : liveries) EXPECT_EQ(CustomFileNames::LiveryFileName(c.bus, c.picked), c.livery) << c.picked;

    EXPECT_EQ(CustomFileNames::HornFileName(1, "/sd/Horn.WAV"), "Horn-001.wav");
    EXPECT_EQ(CustomFileNames::HornFileName(0, "/sd/h.flac"), "Horn-000.flac");
    EXPECT_EQ(CustomFileNames::HornFileName(0, "/sd/h.sh"), std::nullopt);
    EXPECT_EQ(CustomFileNames::HornFileName(-1, "/sd/h.wav"), std::nullopt);
}

TEST_F(CustomFileNamesTest, StoredNamesAreAcceptedOnlyInTheFormsTheGameMakes) {
    EXPECT_TRUE(CustomFileNames::IsStoredLiveryName("G1", "G1.png"));
    EXPECT_TRUE(CustomFileNames::IsStoredLiveryName("G1", "G1.jpg"));
    for (const char* name : {"G2.png", "../G1.png", "G1.PNG", "G1.jpeg", "", "G1"}) {
        EXPECT_FALSE(CustomFileNames::IsStoredLiveryName("G1", name)) << name;
    }
    EXPECT_FALSE(CustomFileNames::IsStoredLiveryName("NOPE", "NOPE.png"));
    EXPECT_TRUE(CustomFileNames::IsStoredHornName(1, "Horn-001.ogg"));
    for (const char* name : {"Horn-000.ogg", "Horn-001", "Horn-001.ogg/../../x", "../Horn-001.wav", "Horn-001.txt"}) {
        EXPECT_FALSE(CustomFileNames::IsStoredHornName(1, name)) << name;
    }
}

}  // namespace
