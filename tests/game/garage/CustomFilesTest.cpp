// The checks a picked file and a stored record pass before a custom livery or horn touches a file.
#include "game/garage/CustomFiles.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/Database.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Provides a two-bus catalogue and writers for files in the persistent data folder. Engine state
// comes from the base fixture, so no garage scene is needed for these checks.
class CustomFilesTest : public busgame::test::EngineFixture {
protected:
    CustomFilesTest() {
        engine::GameObject::Create("Catalogue")->AddComponent<Database>()->LoadCatalogue(
            R"({"buses": [{"id": "JB-001"}, {"id": "JB-002"}]})");
    }
    // The bytes are written with an explicit length, so zero bytes such as those in the fake WAV
    // header are kept.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = engine::Application::persistentDataPath() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // The content is PNG whatever the name says, which lets a test pair valid picture data with a
    // wrong extension. The width is widened before the multiplication so that the product is not
    // computed as int.
    std::string Png(const std::string& name, int width, int height) {
        std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height, engine::Color32{1, 2, 3, 255});
        return Write(name, engine::EncodePng(width, height, pixels, false));
    }
};

TEST_F(CustomFilesTest, ExtensionsComeOnlyFromTheAllowListWhateverTheirCase) {
    const struct {
        const char* picked;
        std::optional<std::string> livery;
        std::optional<std::string> horn;
    } cases[] = {
        {"/p/photo.png", ".png", std::nullopt},     {"/p/photo.PNG", ".png", std::nullopt},
        {"/p/photo.Jpeg", ".jpeg", std::nullopt},   {"/p/photo.jpg", ".jpg", std::nullopt},
        {"/p/photo.gif", std::nullopt, std::nullopt}, {"/p/photo.png.exe", std::nullopt, std::nullopt},
        {"/p/photo", std::nullopt, std::nullopt},   {"/p/.png", std::nullopt, std::nullopt},
        {"/p/x.png/..", std::nullopt, std::nullopt}, {"/p/horn.WAV", std::nullopt, ".wav"},
        {"/p/horn.mp3", std::nullopt, ".mp3"},      {"/p/horn.flac", std::nullopt, ".flac"},
        {"/p/horn.sh", std::nullopt, std::nullopt},
    };
    // The same path is put to both lists, so a row with a livery extension also proves that the
    // horn list refuses it.
    for (const auto& c : cases) {
        EXPECT_EQ(CustomFiles::LiveryExtension(c.picked), c.livery) << c.picked;
        EXPECT_EQ(CustomFiles::HornExtension(c.picked), c.horn) << c.picked;
    }
}

// Ids and names come from saved data, so they are checked before a path is built from them. A good
// name gives the path inside the livery or horn folder, and a refused one gives an empty result.
TEST_F(CustomFilesTest, StoredRecordsNameOnlyCopiesTheGameWouldHaveWritten) {
    EXPECT_TRUE(CustomFiles::IsCatalogueBus("JB-001"));
    // Besides an unknown id, the list holds ids that would change the folder if they were joined
    // into a path: dots, slashes and a backslash.
    for (const char* bad : {"", ".", "..", "JB-003", "../JB-001", "JB-001/..", "JB\\001"}) {
        EXPECT_FALSE(CustomFiles::IsCatalogueBus(bad)) << bad;
        EXPECT_FALSE(CustomFiles::HornFolder(bad)) << bad;
    }
    EXPECT_EQ(CustomFiles::LiveryCopy("JB-001", "JB-001.jpg"), CustomFiles::LiveryFolder() / "JB-001.jpg");
    // "JB-002.png" is a proper copy name but belongs to another bus. "JB-001.jpeg" fails because a
    // JPEG copy is stored as ".jpg".
    for (const char* name : {"JB-002.png", "../../settings.db", "JB-001.jpeg", "JB-001.png/../x", ""}) {
        EXPECT_FALSE(CustomFiles::LiveryCopy("JB-001", name)) << name;
    }
    // The name agrees with the id here, so comparing the two would let it pass; the id has to be
    // refused because the catalogue does not hold it.
    EXPECT_FALSE(CustomFiles::LiveryCopy("../x", "../x.png"));
    EXPECT_TRUE(CustomFiles::HornCopy("JB-001", 1, "Horn-001.mp3"));
    // The slot follows "Horn-00" unpadded, so slot 12 has four digits in its name.
    EXPECT_TRUE(CustomFiles::HornCopy("JB-001", 12, "Horn-0012.wav"));
    // "Horn-002.mp3" is well formed but names slot 2 while slot 1 is asked for.
    for (const char* name : {"Horn-002.mp3", "Horn-001.sh", "Horn-001/../../x.wav", "../Horn-001.wav", "Horn-001"}) {
        EXPECT_FALSE(CustomFiles::HornCopy("JB-001", 1, name)) << name;
    }
    EXPECT_FALSE(CustomFiles::HornCopy("JB-001", -1, "Horn-00-1.wav"));
}

// LoadLivery returns null for a refused file and explains itself through the second argument. The
// same string is reused by the calls, so it is examined right after the call it belongs to.
TEST_F(CustomFilesTest, OnlyADecodablePictureOfASaneSizeBecomesALivery) {
    std::string why;
    // A width of 4096 is the largest accepted and 4097 the first refused. A height of 1 keeps the
    // test pictures small while still reaching the limit.
    auto texture = CustomFiles::LoadLivery(Png("ok.png", 4096, 1), &why);
    ASSERT_NE(texture, nullptr) << why;
    EXPECT_EQ(texture->width(), 4096);
    EXPECT_EQ(CustomFiles::LoadLivery(Png("wide.png", 4097, 1), &why), nullptr);
    EXPECT_NE(why.find("exceeds"), std::string::npos) << why;
    // The extension is allowed here but the two bytes are no picture, so the failure has to come
    // from decoding.
    EXPECT_EQ(CustomFiles::LoadLivery(Write("text.png", {'h', 'i'}), &why), nullptr);
    // The reverse case: the data is a valid PNG, and the ".bmp" name alone keeps it out.
    EXPECT_EQ(CustomFiles::LoadLivery(Png("ok.bmp", 2, 2), &why), nullptr);
    EXPECT_EQ(CustomFiles::LoadLivery((engine::Application::persistentDataPath() / "missing.png").string(), &why), nullptr);
    // With the trailing slash the path names a folder and has no file name or extension.
    EXPECT_EQ(CustomFiles::LoadLivery(engine::Application::persistentDataPath().string() + "/", &why), nullptr);
    // The first four bytes match a WAV header, but the file ends after six bytes, so a look at the
    // signature would not be enough.
    EXPECT_EQ(CustomFiles::LoadHorn(Write("fake.wav", {'R', 'I', 'F', 'F', 0, 0}), &why), nullptr);
}

}  // namespace
