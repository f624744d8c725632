// The capture tool: the atlas corners against the camera, the files it writes and the progress it
// reports, and the atlas reader's answer to damaged and hostile text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/serialization/Json.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// Reads in binary mode so that the picture's bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Tests share the recorded events and a temporary folder. The backend is global, so it is
// installed for the length of each test and removed afterwards.
class MapCapturerTest : public EngineFixture {
protected:
    MapCapturerTest() { engine::Graphics::SetBackend(std::make_unique<engine::RecordingBackend>()); }
    ~MapCapturerTest() override { engine::Graphics::SetBackend(nullptr); }

    /// A straight-down capture camera at `at` drawing into a width x height target.
    MapCapturer* Rig(engine::Vector3 at, float size, int width, int height) {
        // A pitch of 90 degrees points the camera at the ground with the top of the picture
        // towards +z. The callbacks write into one list, which makes the order of start, progress
        // and finish visible. They capture the fixture, so a capturer must not report after the
        // test has ended.
        engine::GameObject* eye = engine::GameObject::Create("CaptureCamera");
        eye->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height);
        auto* capturer = eye->AddComponent<MapCapturer>();
        // Progress arrives as a float and is cut to a whole number, so that 10.0 is recorded as
        // "10".
        capturer->OnProgress = [this](float value) { events.push_back(std::to_string(static_cast<int>(value))); };
        capturer->OnStart = [this] { events.push_back("start"); };
        capturer->OnFinish = [this] { events.push_back("finish"); };
        return capturer;
    }

    TempFolder out;
    std::vector<std::string> events;
};

// The orthographic size is half the view's height, and the half width is that size times the
// target's aspect. In the first case the aspect is 200 / 100 = 2, so x runs from 100 - 100 to 100
// + 100 and z from 200 - 50 to 200 + 50. The camera's height does not enter into it.
TEST_F(MapCapturerTest, CornersAreTheCamerasViewFromItsPositionSizeAndAspect) {
    struct Case {
        engine::Vector3 at;
        float size;
        int width, height;
        engine::Vector2 topLeft, bottomLeft, topRight, bottomRight;
    };
    // The aspects are 2, 1 and 0.5. In the last one the half width is 20 * 0.5 = 10, so the view
    // is 20 wide and 40 high.
    const Case cases[] = {
        {{100, 30, 200}, 50, 200, 100, {0, 250}, {0, 150}, {200, 250}, {200, 150}},
        {{-120, 120, 100}, 120, 64, 64, {-240, 220}, {-240, -20}, {0, 220}, {0, -20}},
        {{10, 5, -10}, 20, 50, 100, {0, 10}, {0, -30}, {20, 10}, {20, -30}},
    };
    for (const Case& c : cases) {
        MapCapturer* capturer = Rig(c.at, c.size, c.width, c.height);
        const MapCapturer::CornerData corner = MapCapturer::Corners(*capturer->GetComponent<engine::Camera>(), "T");
        EXPECT_EQ(corner.TopLeft, c.topLeft) << c.size;
        EXPECT_EQ(corner.BottomLeft, c.bottomLeft) << c.size;
        EXPECT_EQ(corner.TopRight, c.topRight) << c.size;
        EXPECT_EQ(corner.BottomRight, c.bottomRight) << c.size;
        // Removes the camera at once, so cases do not pile up in the scene.
        engine::DestroyImmediate(&capturer->gameObject());
    }
}

// Checks a whole capture through what it leaves: the event order, the atlas text, the picture's
// size and the log entry.
TEST_F(MapCapturerTest, CaptureWritesTheAtlasWithTheSignsAndThenThePictureAtTheTargetsSize) {
    // The tagged objects must exist before Capture, which looks them up to fill the sign list.
    for (const engine::Vector3 at : {engine::Vector3{-110, 0, 40}, engine::Vector3{-130, 2, 160}}) {
        engine::GameObject* point = engine::GameObject::Create("Restore");
        point->SetTag("RestorePoint");
        point->transform().SetPosition(at);
    }
    MapCapturer* capturer = Rig({100, 30, 200}, 50, 200, 100);
    capturer->Capture(out.path().string(), "Tile");

    // The exact list also shows that finish comes once and last.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "10", "30", "50", "finish"}));
    const std::string text = ReadAll(out.path() / "Tile.txt");
    // The keys in the record's order, corners as {"x", "y"} with y carrying the world z.
    EXPECT_EQ(text.rfind("{\"Corner\":{\"ID\":\"Tile\",\"TopLeft\":{\"x\":0.0,\"y\":250.0},", 0), 0u) << text;
    // Reading the text back through ParseAtlas checks that the writer and the reader agree on the
    // format.
    std::string why;
    const auto atlas = MapCapturer::ParseAtlas(text, why);
    ASSERT_TRUE(atlas) << why;
    EXPECT_EQ(atlas->Corner.BottomRight, (engine::Vector2{200, 150}));
    ASSERT_EQ(atlas->Signs.size(), 2u) << "the shipped data's restore-point sign finds both objects";
    EXPECT_EQ(atlas->Signs[0].Tag, "RestorePoint");
    // A sign keeps the world x and z; the height is dropped, so (-130, 2, 160) becomes (-130,
    // 160).
    EXPECT_EQ(atlas->Signs[0].Position, (engine::Vector2{-110, 40}));
    EXPECT_EQ(atlas->Signs[1].Position, (engine::Vector2{-130, 160}));

    // The starting size of 1 x 1 is replaced when the image is loaded, so the sizes below come
    // from the file.
    engine::Texture2D picture(1, 1);
    const std::string png = ReadAll(out.path() / "Tile.png");
    ASSERT_TRUE(picture.LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())));
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 100);
    EXPECT_TRUE(log.Contains("captured to " + out.path().string() + "/Tile.png"));
}

// The atlas is written before the picture, so a failure there must end the capture with 1000 in
// place of 50 and without a finish event.
TEST_F(MapCapturerTest, AFailedWriteReportsAThousandAndAFailedAtlasLeavesThePictureUnwritten) {
    struct Case {
        std::string folder, name;
    };
    // A folder where the atlas cannot be written but the picture could: a folder stands at its name.
    std::filesystem::create_directories(out.path() / "blocked" / "Tile.txt");
    // The cases fail for different reasons: a folder blocks the atlas name, the target folder does
    // not exist, and a name steps out of the folder given.
    const Case cases[] = {
        {(out.path() / "blocked").string(), "Tile"},
        {(out.path() / "missing" / "deeper").string(), "Tile"},
        {out.path().string(), "../Escaped"},
        {out.path().string(), ""},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so the previous one's events must go first.
        events.clear();
        MapCapturer* capturer = Rig({0, 30, 0}, 10, 16, 16);
        capturer->Capture(c.folder, c.name);
        EXPECT_EQ(events, (std::vector<std::string>{"start", "10", "30", "1000"})) << c.folder << " " << c.name;
        engine::DestroyImmediate(&capturer->gameObject());
    }
    EXPECT_FALSE(std::filesystem::exists(out.path() / "blocked" / "Tile.png")) << "no picture without its atlas";
    // The one entry is the "blocked" folder made above, so the missing folders were not created
    // and no stray file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1) << "nothing beside the folder";
    EXPECT_FALSE(std::filesystem::exists(out.path().parent_path() / "Escaped.txt"));
    EXPECT_TRUE(log.Contains("Map capture: cannot open"));
}

// Calls ProcessSigns directly, so no files are involved. The entry without a tag comes first,
// which shows that the search goes on after reporting it.
TEST_F(MapCapturerTest, ASignModelWithoutATagIsReportedAndTheNextIsStillFound) {
    engine::GameObject::Create("Stop")->SetTag("PickupPoint");
    MapCapturer* capturer = Rig({0, 30, 0}, 10, 16, 16);
    capturer->_SignData = {{"icon-a", ""}, {"icon-b", "PickupPoint"}};
    capturer->ProcessSigns();
    ASSERT_EQ(capturer->signInstancesData.size(), 1u);
    EXPECT_EQ(capturer->signInstancesData[0].Tag, "PickupPoint");
    EXPECT_TRUE(log.Contains("error find object with tag: "));
}

// Needs no scene or backend, as ParseAtlas works on text alone. Each refusal must come with a
// reason, so that a caller has something to report.
TEST(MinimapAtlasReadTest, DamagedOrHostileAtlasTextIsRefusedWithAReason) {
    // Holds the id and three of the four corners and ends in a comma, so each case can complete it
    // with its own bottom-right corner.
    const std::string corner =
        R"("ID":"T","TopLeft":{"x":0,"y":250},"BottomLeft":{"x":0,"y":150},"TopRight":{"x":200,"y":250},)";
    struct Case {
        const char* what;
        std::string text;
    };
    // Two of the numbers fail at different limits: 1e39 fits a double but not a float, whose
    // largest value is about 3.4e38, while 1e400 is too large even for a double. The 1e-30 width
    // is a valid number above zero, so testing for zero alone would let it through.
    const Case cases[] = {
        {"not JSON", "{\"Corner\":"},
        {"not an object", "[1,2]"},
        {"no corner", R"({"Signs":[]})"},
        {"a corner missing", R"({"Corner":{"ID":"T","TopLeft":{"x":0,"y":1}},"Signs":[]})"},
        {"a number as text", "{\"Corner\":{" + corner + R"("BottomRight":{"x":"200","y":150}},"Signs":[]})"},
        {"id not text", R"({"Corner":{"ID":7}})"},
        {"huge number", "{\"Corner\":{" + corner + R"("BottomRight":{"x":1e39,"y":150}},"Signs":[]})"},
        {"beyond any double", "{\"Corner\":{" + corner + R"("BottomRight":{"x":1e400,"y":150}},"Signs":[]})"},
        {"no width", "{\"Corner\":{" + corner + R"("BottomRight":{"x":0,"y":150}},"Signs":[]})"},
        {"a sliver", "{\"Corner\":{" + corner.substr(0, corner.find("\"TopRight\"")) +
                         R"("TopRight":{"x":1e-30,"y":250},"BottomRight":{"x":1e-30,"y":150}},"Signs":[]})"},
        {"signs not a list", "{\"Corner\":{" + corner + R"("BottomRight":{"x":200,"y":150}},"Signs":{}})"},
        {"sign without tag", "{\"Corner\":{" + corner + R"("BottomRight":{"x":200,"y":150}},"Signs":[{"Position":{"x":1,"y":2}}]})"},
        {"sign far away", "{\"Corner\":{" + corner +
                              R"("BottomRight":{"x":200,"y":150}},"Signs":[{"Tag":"A","Position":{"x":1e30,"y":2}}]})"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(MapCapturer::ParseAtlas(c.text, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::string why;
    // The same three corners with a sound ending are accepted, which shows that the refusals above
    // come from what each case changed and not from the shared text.
    const auto atlas = MapCapturer::ParseAtlas(
        "{\"Corner\":{" + corner + R"("BottomRight":{"x":200,"y":150}},"Signs":[{"Tag":"A","Position":{"x":1,"y":2}}]})",
        why);
    ASSERT_TRUE(atlas) << why;
    EXPECT_EQ(atlas->Corner.TopRight, (engine::Vector2{200, 250}));
    EXPECT_EQ(atlas->Signs.at(0).Position, (engine::Vector2{1, 2}));
}

}  // namespace
}  // namespace busgame::test
