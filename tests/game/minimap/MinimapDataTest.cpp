// The sprite minimap's data: tiles by id, sign kinds by tag, and the data file read with its tiles'
// pictures and atlases, refusing damaged files and paths that leave the resources.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/scenes/TrackScenes.hpp"
#include "engine/core/Resources.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "game/minimap/MinimapData.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// Runs the minimap data code at two levels: lookups on a MinimapData filled in by hand, and
// MinimapData::Load on files. The loading tests write their files into a temporary folder and then
// make it the content root, while the last test leaves the root alone and reads the shipped data.
// The content root is shared by the whole process, so the destructor puts it back after each test,
// before the temporary folder member is destroyed.
class MinimapDataTest : public EngineFixture {
protected:
    ~MinimapDataTest() override { engine::Resources::SetContentRoot(BUSGAME_CONTENT_DIR); }

    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before a load.
        std::ofstream(path) << text;
    }

    TempFolder root;
};

TEST_F(MinimapDataTest, TilesAreFoundByIdAndSignKindsByTheirFirstTag) {
    MinimapData data;
    // The ids are deliberately out of order, which lets the first entry show whether a lookup has
    // sorted the list: Wanasari before, Cendana after.
    data.minimaps = {{"Wanasari", "", ""}, {"Cendana", "", ""}, {"Tirtapura", "", ""}};
    EXPECT_EQ(data.getMinimap(""), nullptr);
    EXPECT_EQ(data.minimaps.front().ID, "Wanasari") << "an empty id does not sort the list";
    for (const char* id : {"Cendana", "Tirtapura", "Wanasari"}) {
        const MinimapModel* model = data.getMinimap(id);
        ASSERT_NE(model, nullptr) << id;
        EXPECT_EQ(model->ID, id);
    }
    EXPECT_EQ(data.getMinimap("Atlantis"), nullptr);
    EXPECT_EQ(data.minimaps.front().ID, "Cendana") << "sorted in place";

    // Two kinds share one tag, so the result depends on list order and the earlier entry must win.
    data.signs = {{"first", "PickupPoint"}, {"second", "PickupPoint"}};
    ASSERT_NE(data.getSignModel("PickupPoint"), nullptr);
    EXPECT_EQ(data.getSignModel("PickupPoint")->SpriteImage, "first");
    EXPECT_EQ(data.getSignModel("DropPoint"), nullptr);
}

TEST_F(MinimapDataTest, TilesWithAMissingFileOrAPathOutOfTheResourcesAreLeftOutWithAWarning) {
    Write("Minimap/Good.png", "png");
    Write("Minimap/Good.txt", "{\"atlas\":1}");
    Write("secret.txt", "not for the minimap");
    // Only the first tile is complete. The next four each spoil one path and the last has an empty
    // ID, so one tile is left of six. The sign does not depend on the tiles and survives.
    Write("Minimap/MinimapData.json", R"({"signs":[{"SpriteImage":"icon","Tag":"PickupPoint"}],"minimaps":[
        {"ID":"Good","MapImage":"Minimap/Good","CornerData":"Minimap/Good"},
        {"ID":"Climbs","MapImage":"Minimap/Good","CornerData":"Minimap/../../secret"},
        {"ID":"Absolute","MapImage":"/etc/hostname","CornerData":"Minimap/Good"},
        {"ID":"NoPicture","MapImage":"Minimap/None","CornerData":"Minimap/Good"},
        {"ID":"NoAtlas","MapImage":"Minimap/Good","CornerData":"Minimap/None"},
        {"ID":"","MapImage":"Minimap/Good","CornerData":"Minimap/Good"}]})");
    engine::Resources::SetContentRoot(root.path());
    const auto data = MinimapData::Load();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->minimaps.size(), 1u);
    EXPECT_EQ(data->minimaps[0].ID, "Good");
    EXPECT_EQ(data->minimaps[0].CornerData, "{\"atlas\":1}") << "the atlas text is read in";
    EXPECT_EQ(data->signs.size(), 1u);
    // The tile with the empty ID is not looked for here; only the count of one shows that it was
    // dropped.
    for (const char* id : {"Climbs", "Absolute", "NoPicture", "NoAtlas"}) {
        EXPECT_TRUE(log.Contains(std::string("Minimap tile \"") + id + "\"")) << id;
    }
}

TEST_F(MinimapDataTest, AMissingOrDamagedDataFileGivesNoDataAndAWarning) {
    // In order: no file, JSON cut short, an object where the list belongs, a number as a tag, and
    // valid JSON that holds no object.
    const char* files[] = {nullptr, "{\"minimaps\":", R"({"minimaps":{"ID":"A"}})", R"({"signs":[{"Tag":5}]})", "null"};
    engine::Resources::SetContentRoot(root.path());
    for (const char* text : files) {
        // Without this, the warning from the previous case would satisfy the check below.
        log.Clear();
        // Removing a file that does not exist is no error, so the first pass is fine and the null
        // case really has no file.
        std::filesystem::remove(root.path() / "Minimap/MinimapData.json");
        if (text != nullptr) Write("Minimap/MinimapData.json", text);
        EXPECT_EQ(MinimapData::Load(), nullptr) << (text ? text : "missing");
        EXPECT_TRUE(log.Contains("Minimap data \"Minimap/MinimapData\" is missing or damaged")) << (text ? text : "");
    }
}

TEST_F(MinimapDataTest, TheShippedDataHasATileForEveryTrackWhoseAtlasReads) {
    const auto data = MinimapData::Load();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->getSignModel("RestorePoint"), nullptr);
    for (const TrackScenes::TrackLayout& track : TrackScenes::Tracks()) {
        const MinimapModel* model = data->getMinimap(track.name);
        ASSERT_NE(model, nullptr) << track.name;
        std::string why;
        // On failure the reason is left in why, which the assertion prints beside the track's
        // name.
        const auto atlas = MapCapturer::ParseAtlas(model->CornerData, why);
        ASSERT_TRUE(atlas) << track.name << ": " << why;
        EXPECT_EQ(atlas->Corner.ID, track.name);
        EXPECT_FALSE(atlas->Signs.empty()) << track.name << ": its restore point is on the tile";
    }
    // This also covers tiles that no track asks for, since a dropped one would have logged a
    // warning while loading.
    EXPECT_FALSE(log.Contains("Minimap tile"));
}

}  // namespace
}  // namespace busgame::test
