/*
 * Checks how CustomFileNames turns a picked path into the name of the game's own copy, and how it
 * recognises such a name when it is read back from a record. A name is built from the bus id or
 * horn slot plus an extension from a fixed list, so a stored name passes when building could have
 * produced it. The garage fixture supplies the catalogue in which the bus ids are looked up.
 */
#include "game/garage/CustomFileNames.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

using CustomFileNamesTest = GarageFixture;

// A JPEG copy is named ".jpg" even when the picked file ends in ".JpEg", so a bus has two possible
// livery names. A nullopt stands for either a refused extension or a bus id that the catalogue
// lacks.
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

    // The slot number is appended to "Horn-00" without padding, so slot 1 gives "Horn-001" and
    // slot 12 gives "Horn-0012".
    EXPECT_EQ(CustomFileNames::HornFileName(1, "/sd/Horn.WAV"), "Horn-001.wav");
    EXPECT_EQ(CustomFileNames::HornFileName(0, "/sd/h.flac"), "Horn-000.flac");
    EXPECT_EQ(CustomFileNames::HornFileName(0, "/sd/h.sh"), std::nullopt);
    EXPECT_EQ(CustomFileNames::HornFileName(-1, "/sd/h.wav"), std::nullopt);
}

// The last extension decides, so "photo.png.exe" is refused. "/p/.png" has no extension at all,
// because a leading dot starts a file name.
TEST_F(CustomFileNamesTest, ExtensionsComeOnlyFromTheAllowListWhateverTheirCase) {
    const struct {
        const char* picked;
        std::optional<std::string> livery;
        std::optional<std::string> horn;
    } cases[] = {
        {"/p/photo.png", ".png", std::nullopt},       {"/p/photo.PNG", ".png", std::nullopt},
        {"/p/photo.Jpeg", ".jpeg", std::nullopt},     {"/p/photo.jpg", ".jpg", std::nullopt},
        {"/p/photo.gif", std::nullopt, std::nullopt}, {"/p/photo.png.exe", std::nullopt, std::nullopt},
        {"/p/photo", std::nullopt, std::nullopt},     {"/p/.png", std::nullopt, std::nullopt},
        {"/p/x.png/..", std::nullopt, std::nullopt},  {"/p/horn.WAV", std::nullopt, ".wav"},
        {"/p/horn.mp3", std::nullopt, ".mp3"},        {"/p/horn.flac", std::nullopt, ".flac"},
        {"/p/horn.sh", std::nullopt, std::nullopt},
    };
    // Each path goes through both lists, which also shows that a picture is no horn and a sound is
    // no livery.
    for (const auto& c : cases) {
        EXPECT_EQ(CustomFileNames::LiveryExtension(c.picked), c.livery) << c.picked;
        EXPECT_EQ(CustomFileNames::HornExtension(c.picked), c.horn) << c.picked;
    }
}

TEST_F(CustomFileNamesTest, StoredNamesAreAcceptedOnlyInTheFormsTheGameMakes) {
    EXPECT_TRUE(CustomFileNames::IsStoredLiveryName("G1", "G1.png"));
    EXPECT_TRUE(CustomFileNames::IsStoredLiveryName("G1", "G1.jpg"));
    // "G1.PNG" and "G1.jpeg" are fine as picked names but not as stored ones, since copies are
    // written with a lower-case ".png" or ".jpg".
    for (const char* name : {"G2.png", "../G1.png", "G1.PNG", "G1.jpeg", "", "G1"}) {
        EXPECT_FALSE(CustomFileNames::IsStoredLiveryName("G1", name)) << name;
    }
    EXPECT_FALSE(CustomFileNames::IsStoredLiveryName("NOPE", "NOPE.png"));
    EXPECT_TRUE(CustomFileNames::IsStoredHornName(1, "Horn-001.ogg"));
    EXPECT_TRUE(CustomFileNames::IsStoredHornName(12, "Horn-0012.wav"));
    // The text is what plain concatenation gives for slot -1, so the negative slot has to be
    // refused for itself.
    EXPECT_FALSE(CustomFileNames::IsStoredHornName(-1, "Horn-00-1.wav"));
    for (const char* name : {"Horn-000.ogg", "Horn-001", "Horn-001.ogg/../../x", "../Horn-001.wav", "Horn-001.txt"}) {
        EXPECT_FALSE(CustomFileNames::IsStoredHornName(1, name)) << name;
    }
}

}  // namespace
