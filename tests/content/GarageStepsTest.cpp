// End to end over the sample menu scene: the garage runner's steps buy, select, fit, check out, and
// apply the player's own livery and horn through the pages' widgets, and a later start drives that bus.
#include "content/GarageSteps.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "content/BusDriver.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/packages/FileBrowser.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/Strobe.hpp"
#include "game/bus/StrobeSystem.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/AccessorySubMenu.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/Cart.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/CustomColorWindow.hpp"
#include "game/garage/InteractableEditPins.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/HornSubMenu.hpp"
#include "game/garage/LiverySubMenu.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "MenuSceneFixture.hpp"
#include "support/CameraPicture.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty vector instead of an error, and two missing files would compare equal; tests that
// compare bytes therefore check first that the file exists or is not empty.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture for the garage steps. It adds to the menu scene a private folder for the files the
// player picks, and a step runner that writes its messages to a string the tests can search.
class GarageStepsTest : public MenuSceneFixture {
protected:
    // The process id in the folder's name keeps test processes that run side by side out of each
    // other's files. The file browser is reset through a static call before and after each test,
    // so that no state of it passes from one test to the next.
    GarageStepsTest() : files_(fs::temp_directory_path() / ("garage-steps-" + std::to_string(::getpid()))) {
        engine::FileBrowser::Reset();
        fs::create_directories(files_);
    }
    ~GarageStepsTest() override {
        engine::FileBrowser::Reset();
        // The overload with an error code does not throw when the removal fails; an exception
        // leaving a destructor would end the whole test program.
        std::error_code error;
        fs::remove_all(files_, error);
    }

    /// A picture of the given size and colour, encoded as PNG, under the test's folder.
    std::string Png(const std::string& name, int width, int height, engine::Color32 colour = {200, 30, 40, 255}) {
        // The width is widened before the multiplication, so the pixel count is worked out as a
        // size and not as an int.
        std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height, colour);
        const auto bytes = engine::EncodePng(width, height, pixels, false);
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // The name may hold subfolders, which are made on the way. The temporary stream is closed at
    // the end of its statement, so the file is complete before its path is returned. Content goes
    // in as a string with its own length, so zero bytes inside a picture are written too.
    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = files_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    /// A content horn sound copied under the test's folder as `name`.
    std::string Horn(const std::string& name = "my horn.wav", const char* sound = "Sounds/Horn-02.wav") {
        // The extension comes from the given name and not from the sound, so a test can offer wave
        // data under another extension. A second copy under the same name replaces the first.
        const fs::path path = files_ / name;
        fs::copy_file(fs::path(BUSGAME_CONTENT_DIR) / sound, path, fs::copy_options::overwrite_existing);
        return path.string();
    }

    // Returns false when the step ends in an error; the reason is then in the output string, which
    // is why most assertions print it.
    bool Run(const std::string& step) { return steps.Run(step); }

    template <class T>
    static T* Find() {
        // Gives the first object found, or null when there is none. Callers use the result at
        // once, so the menu scene must be loaded before this is called.
        auto found = engine::FindObjectsOfType<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    static Player& ThePlayer() { return *GameController::Instance()->player; }
    // The game's own storage folder, where applied liveries and horns are copied. It is separate
    // from the folder that holds the picked files.
    static fs::path Storage() { return engine::Application::persistentDataPath(); }
    // Null when no bus is active in the preview or the bus has no livery component. The helper
    // that returns the shown texture does not check for this, so it may be used only while a
    // preview bus stands there.
    static BusTexture* PreviewLivery() {
        engine::GameObject* bus = TitleScreenController::Instance()->LoadBus->CurrentActiveBus();
        return bus ? bus->GetComponentInChildren<BusTexture>(true) : nullptr;
    }
    /// The livery the preview shows now.
    static std::shared_ptr<engine::Texture2D> Shown() { return PreviewLivery()->ShownTexture; }
    /// Whether a texture is the selected bus's default livery from the game's resources.
    static bool IsDefault(const std::shared_ptr<engine::Texture2D>& texture) {
        // A default livery is recognised by its resource name. A missing texture counts as not
        // default, so a test that expects a custom livery also has to check that the texture is
        // not null.
        return texture && texture->name == "Textures/" + Database::GetBus(ThePlayer().selectedBusID).defaultLivery;
    }
    // The livery the game controller holds for the selected bus, as opposed to the one on the
    // garage preview. A picked but not yet applied livery changes the preview and leaves this one
    // alone.
    static std::shared_ptr<engine::Texture2D> Active() { return GameController::Instance()->CurrentActiveTexture(); }

    fs::path files_;
    // Declared before the runner, because members are built in the order of their declaration and
    // the runner is handed this stream.
    std::ostringstream out;
    // The callback lets a step advance the engine by frames while it waits for pages and popups,
    // using the fixture's own stepping.
    GarageSteps steps{[this] { Step(); }, out};
};

// The price follows from the balances: 1,500,000 before and 300,000 after, so JB-003 costs
// 1,200,000. What is left does not reach JB-002, which shows the refusal.
TEST_F(GarageStepsTest, ShopBuysWhatTheMoneyReachesAndRefusesTheRest) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_EQ(ThePlayer().cash, 1500000);
    ASSERT_TRUE(InterfaceProbe::Press("Shop"));
    // A press takes effect over the next frames, so the page is read only after stepping.
    Step(2);
    const auto first = InterfaceProbe::Find("page ShopMenu").lines;
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[1], "Lintas Kencana 12");
    EXPECT_NE(std::find(first.begin(), first.end(), "[Owned]"), first.end()) << "the owned bus is marked at once";
    EXPECT_EQ(std::find(first.begin(), first.end(), "[Buy]"), first.end());
    ASSERT_TRUE(Run("shop:buy=JB-003")) << out.str();
    EXPECT_EQ(ThePlayer().cash, 300000);
    EXPECT_EQ(ThePlayer().selectedBusID, "JB-003");
    // Ownership is stored per bus, as 1 under a key that ends in the bus id. The key is absent for
    // a bus that was not bought, which the refused purchase below relies on.
    EXPECT_EQ(engine::StoredSettings::GetInt("ZORVEKJB-003"), 1);
    EXPECT_EQ(engine::StoredSettings::GetInt("cash"), 300000) << "the purchase saves the player";
    EXPECT_EQ(InterfaceProbe::Find("header").lines[1], "Rp. 300,000");
    const auto page = InterfaceProbe::Find("page ShopMenu").lines;
    EXPECT_NE(std::find(page.begin(), page.end(), "[Owned]"), page.end());
    EXPECT_EQ(std::find(page.begin(), page.end(), "[Buy]"), page.end());

    // The output is cleared so that the search below sees the messages of this step alone.
    out.str("");
    // A purchase refused for lack of money still counts as a step that ran: it returns true, and
    // only the message and the unchanged balance tell the difference.
    ASSERT_TRUE(Run("shop:buy=JB-002")) << out.str();
    EXPECT_NE(out.str().find("You do not have enough money."), std::string::npos) << out.str();
    EXPECT_EQ(ThePlayer().cash, 300000);
    EXPECT_EQ(ThePlayer().selectedBusID, "JB-003");
    EXPECT_FALSE(engine::StoredSettings::HasKey("ZORVEKJB-002"));

    // Buying an owned bus also returns true, but the balance stays at 300,000 and is not charged a
    // second time.
    ASSERT_TRUE(Run("shop:buy=JB-003")) << "an owned bus is not sold again";
    EXPECT_EQ(ThePlayer().cash, 300000);
}

// Every entry has to return false and print the error prefix. Only the prefix is compared, so the
// test does not tell which of the possible reasons a step was refused for.
TEST_F(GarageStepsTest, UnknownStepsBusesAccessoriesAndMountsAreErrorsThatSaveNothing) {
    ASSERT_TRUE(ReachMainMenu());
    for (const char* step : {"paint:all=red", "shop:steal=JB-002", "shop:buy=NOPE", "garage:select=JB-004",
                             "accessory:fit=ZZ@RT5I0", "accessory:fit=Y2@NOWHERE", "accessory:fit=Y2", "cart:pay",
                             "color:RT5I0=red", "horn:pick=9,x.wav", "horn:pick=-1,x.wav", "livery:pick=/no/such.png"}) {
        out.str("");
        EXPECT_FALSE(Run(step)) << step;
        EXPECT_NE(out.str().find("busgame: error: "), std::string::npos) << step << "\n" << out.str();
    }
    // Checked once after the loop, so an effect left behind by any of the refused steps would show
    // here, whichever step caused it.
    EXPECT_EQ(ThePlayer().cash, 1500000);
    EXPECT_EQ(ThePlayer().selectedBusID, "JB-001");
    EXPECT_FALSE(engine::StoredSettings::HasKey("ZORVEKJB-002"));
    EXPECT_FALSE(fs::exists(Storage() / "livery"));
}

// Follows one livery through its states: picked, it is on the preview only; applied, it has a
// file, a record and a place on the active bus; reset, the record is gone and the default is back.
TEST_F(GarageStepsTest, LiveryIsTriedAppliedCopiedAsItsOwnKindAndReset) {
    ASSERT_TRUE(ReachMainMenu());
    // The extension is in mixed case on purpose: the stored copy must still be named JB-001.png.
    // The width of 32 then serves as the mark by which the picture is recognised on the preview,
    // in the copy and on the active bus.
    const std::string png = Png("photo.Png", 32, 16);
    ASSERT_TRUE(Run("livery:pick=" + png)) << out.str();
    ASSERT_NE(PreviewLivery(), nullptr);
    ASSERT_FALSE(IsDefault(Shown())) << "the pick shows on the preview at once";
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->width(), 32);
    EXPECT_FALSE(fs::exists(Storage() / "livery")) << "nothing is copied before the livery is applied";
    EXPECT_TRUE(IsDefault(Active()));

    ASSERT_TRUE(Run("livery:apply")) << out.str();
    const fs::path pngCopy = Storage() / "livery/JB-001.png";
    ASSERT_TRUE(fs::exists(pngCopy));
    std::string why;
    auto copied = engine::DecodeImage(Bytes(pngCopy), 64, &why);
    ASSERT_TRUE(copied) << why;
    EXPECT_EQ(copied->width, 32);
    const BusLiveryModel* record = ThePlayer().settings->customLivery.GetLivery("JB-001");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->liveryName, "JB-001.png");
    EXPECT_EQ(record->liveryFile, png) << "the record keeps the path as picked";
    // The record in memory is not enough for the next start, so the stored settings string must
    // name the copy too.
    EXPECT_NE(engine::StoredSettings::GetString("sLiveries", "").find("JB-001.png"), std::string::npos);
    ASSERT_FALSE(IsDefault(Active())) << "the spawned bus wears it";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->width(), 32);

    // A JPEG after the PNG: the .jpg copy is written as JPEG, the .png stays, the record moves over.
    std::vector<engine::Color32> pixels(8 * 8, engine::Color32{10, 200, 10, 255});
    const auto jpeg = engine::EncodeJpeg(8, 8, pixels, 90);
    const std::string jpegPath = Write("summer.JPEG", std::string(jpeg.begin(), jpeg.end()));
    // The second step runs only if the first succeeded, so a failed pick is not hidden by an apply
    // that works on something older.
    ASSERT_TRUE(Run("livery:pick=" + jpegPath) && Run("livery:apply")) << out.str();
    const auto jpgBytes = Bytes(Storage() / "livery/JB-001.jpg");
    ASSERT_GE(jpgBytes.size(), 3u);
    // FF D8 are the bytes every JPEG file starts with, so the copy is a JPEG in content and not
    // just in name. The size check above keeps these two reads inside the vector.
    EXPECT_EQ(jpgBytes[0], 0xFF);
    EXPECT_EQ(jpgBytes[1], 0xD8);
    EXPECT_TRUE(fs::exists(pngCopy));
    // A bus has one livery record, which now names the .jpg file. The .png file may stay beside it
    // because the record, not the folder's content, decides which one is worn.
    EXPECT_EQ(ThePlayer().settings->customLivery.GetLivery("JB-001")->liveryName, "JB-001.jpg");

    // A reset removes the record and leaves the file. The default must come back on both the
    // active bus and the preview.
    ASSERT_TRUE(Run("livery:reset")) << out.str();
    EXPECT_EQ(ThePlayer().settings->customLivery.GetLivery("JB-001"), nullptr);
    EXPECT_TRUE(fs::exists(Storage() / "livery/JB-001.jpg")) << "a reset keeps the file";
    EXPECT_TRUE(IsDefault(Active()));
    EXPECT_TRUE(IsDefault(Shown())) << "the preview shows the default livery";
}

TEST_F(GarageStepsTest, APickedFileThatIsNoUsablePictureIsRefusedAndNothingIsKept) {
    ASSERT_TRUE(ReachMainMenu());
    // The browser offers only the pictures' extensions; the tab refuses what is no sane picture.
    const std::vector<std::pair<std::string, const char*>> refused = {
        {Write("notes.png", "this is text, not a picture"), "This file cannot be used"},
        {Png("picture.gif", 8, 8), "the file browser does not offer"},
        {Png("poster.png.exe", 8, 8), "the file browser does not offer"},
        {Png("noextension", 8, 8), "the file browser does not offer"},
        {Png("huge.png", 4097, 2), "This file cannot be used"},
        {Write("truncated.jpg", std::string("\xFF\xD8\xFF\xE0", 4)), "This file cannot be used"},
    };
    // Refusal happens at two stages. The browser looks at the last extension, so picture.gif and
    // poster.png.exe fall there though their bytes are a good PNG. The tab then looks at the
    // content, so text named .png, four bytes of a JPEG and a picture 4097 pixels wide get past
    // the browser and fall at the tab.
    for (const auto& [file, why] : refused) {
        out.str("");
        EXPECT_FALSE(Run("livery:pick=" + file)) << file;
        EXPECT_NE(out.str().find(why), std::string::npos) << file << "\n" << out.str();
        // The step itself has to close the popup it caused; one left open would stand in the way
        // of the next file in the table.
        EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "the refusal popup was closed";
        EXPECT_TRUE(IsDefault(Shown())) << file;
        EXPECT_FALSE(Find<LiverySubMenu>()->HasUnsavedChanges()) << file;
    }
    // A name with separators and ".." is picked by path; the copy's name never comes from it.
    const std::string sneaky = Png("deep/../sneaky.png", 8, 8);
    // Joining paths does not resolve the dots, so the step receives them as they are. The folder
    // named deep exists because the helper made the parent folders when it wrote the picture.
    const std::string dotted = (files_ / "deep" / ".." / "sneaky.png").string();
    ASSERT_TRUE(fs::exists(dotted));
    ASSERT_TRUE(Run("livery:pick=" + dotted) && Run("livery:apply")) << out.str();
    EXPECT_TRUE(fs::exists(Storage() / "livery/JB-001.png"));
    // Counts the entries of the livery folder: exactly one means that no second file was written
    // under the picked name.
    EXPECT_EQ(std::distance(fs::directory_iterator(Storage() / "livery"), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(files_ / "JB-001.png"));
    (void)sneaky;
}

// The horn's counterpart of the livery tests, with one difference in the reset: the horn's copy is
// deleted together with its record.
TEST_F(GarageStepsTest, HornIsCopiedByteForByteAndAFileThatIsNoSoundIsRefused) {
    ASSERT_TRUE(ReachMainMenu());
    out.str("");
    // The name passes the browser, but what follows the header words cannot be decoded as sound,
    // so the tab refuses it.
    EXPECT_FALSE(Run("horn:pick=1," + Write("fake.wav", "RIFF....WAVEnot really a sound")));
    EXPECT_NE(out.str().find("This file cannot be used"), std::string::npos) << out.str();
    out.str("");
    EXPECT_FALSE(Run("horn:pick=1," + Write("tune.exe", "MZ")));
    EXPECT_NE(out.str().find("the file browser does not offer"), std::string::npos) << out.str();
    // Neither refused file may linger as a pending pick, otherwise this apply would have something
    // to store.
    EXPECT_FALSE(Run("horn:apply")) << "nothing was picked";

    const std::string horn = Horn();
    ASSERT_TRUE(Run("horn:pick=1," + horn) && Run("horn:apply")) << out.str();
    // The copy's path is built from the bus id and the slot: slot 1 of JB-001 becomes Horn-001 in
    // that bus's own folder, with the extension of the picked file.
    const fs::path copy = Storage() / "horn/JB-001/Horn-001.wav";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(Bytes(copy), Bytes(horn));
    const BusHornModel* record = ThePlayer().settings->customHorn.GetBusHornModelAt("JB-001", 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fileName, "Horn-001.wav");
    EXPECT_EQ(record->originalPath, horn);
    auto clip = GameController::Instance()->GetPlayerAudio().GetAudioClip(1);
    ASSERT_NE(clip, nullptr);
    // Compares decoded samples, because the clip is a separate object from the one decoded here.
    EXPECT_EQ(clip->samples(), engine::AudioClip::Decode(horn)->samples());

    ASSERT_TRUE(Run("horn:reset=1")) << out.str();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ThePlayer().settings->customHorn.GetBusHornModelAt("JB-001", 1), nullptr);
    EXPECT_EQ(GameController::Instance()->GetPlayerAudio().GetAudioClip(1)->samples(),
              engine::AudioClip::Load("Sounds/Horn-02")->samples())
        << "the slot plays its default horn again";
}

// A pending livery holds the player on the tab until the popup is answered. Both answers are tried
// in turn: Cancel must leave the pick untouched, and Yes must drop it and go on to the tab that
// was clicked.
TEST_F(GarageStepsTest, ATabWithAPendingLiveryAsksBeforeItIsLeft) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("livery:pick=" + Png("trial.png", 16, 16))) << out.str();
    ASSERT_TRUE(InterfaceProbe::Press("Horn"));
    Step(2);
    const auto popup = InterfaceProbe::Find("popup").lines;
    ASSERT_FALSE(popup.empty());
    EXPECT_EQ(popup[0], "Unsaved Changes");
    auto* tabs = Find<GarageTabs>();
    ASSERT_TRUE(InterfaceProbe::Press("Cancel"));
    Step(2);
    // The tab is compared by identity with the livery page, so this shows that the page stayed
    // open and was not opened afresh as another object.
    EXPECT_EQ(tabs->CurrentTab(), Find<LiverySubMenu>()) << "cancel keeps the tab";
    EXPECT_TRUE(Find<LiverySubMenu>()->HasUnsavedChanges());
    EXPECT_FALSE(IsDefault(Shown()));

    ASSERT_TRUE(InterfaceProbe::Press("Horn"));
    Step(2);
    ASSERT_TRUE(InterfaceProbe::Press("Yes"));
    Step(2);
    EXPECT_NE(tabs->CurrentTab(), nullptr);
    EXPECT_EQ(tabs->CurrentTab()->MenuId, "HornSubMenu") << "yes opens the clicked tab";
    EXPECT_TRUE(IsDefault(Shown())) << "and drops the trial livery";
    EXPECT_FALSE(fs::exists(Storage() / "livery"));
}

// The steps run in the order a player would take them. The order matters: the bus must be bought
// before it is selected, the visor must be fitted before its text and colour are set, and the
// checkout comes last of these, so it has to keep both.
TEST_F(GarageStepsTest, AWholeGarageSessionIsWhatTheNextStartDrives) {
    ASSERT_TRUE(ReachMainMenu());
    const std::string livery = Png("livery.png", 64, 32);
    const std::string horn = Horn();
    for (const std::string& step :
         {std::string("shop:buy=JB-003"), std::string("garage:select=JB-003"), std::string("accessory:fit=Y2@RT5I0"),
          std::string("text:RT5I0=HELLO"), std::string("color:RT5I0=#FF0000"), std::string("cart:checkout"),
          "livery:pick=" + livery, std::string("livery:apply"), "horn:pick=2," + horn, std::string("horn:apply")}) {
        ASSERT_TRUE(Run(step)) << out.str();
    }
    // The bus took 1,200,000 of the 1,500,000 and the visor takes 210,000, which leaves 90,000.
    // The same sum is expected again after the restart.
    EXPECT_EQ(ThePlayer().cash, 300000 - 210000);

    // From here on, only what was stored can be seen. Objects fetched before the restart must not
    // be used again, so the player is looked up anew.
    RestartEngine();
    ASSERT_TRUE(ReachMainMenu());
    Player& player = ThePlayer();
    EXPECT_EQ(player.selectedBusID, "JB-003");
    EXPECT_EQ(player.cash, 90000);
    ASSERT_NE(player.busAccessory, nullptr);
    const BusAccessoryModel* model = player.busAccessory->GetBusAccessoryModel("JB-003");
    ASSERT_NE(model, nullptr);
    // A purchase is identified by accessory and mount together, joined by a hyphen; the same id is
    // the key for its text and its colour.
    EXPECT_EQ(model->purchaseIDs, std::vector<std::string>{"Y2-RT5I0"});
    ASSERT_NE(player.busAccessory->GetBusAccessoryText("JB-003"), nullptr);
    EXPECT_EQ(player.busAccessory->GetBusAccessoryText("JB-003")->GetCustomText("Y2-RT5I0")->text, "HELLO");
    // Red as #FF0000 has no green part, so a green of zero shows that the chosen colour was read
    // back.
    EXPECT_FLOAT_EQ(player.busAccessory->GetBusAccessoryColor("JB-003")->GetCustomColor("Y2-RT5I0")->color.g, 0.0f);
    ASSERT_NE(GameController::Instance()->GetPlayerAudio().GetAudioClip(2), nullptr);
    EXPECT_EQ(GameController::Instance()->GetPlayerAudio().GetAudioClip(2)->samples(),
              engine::AudioClip::Decode(horn)->samples());

    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    // The bus is spawned some frames after the route is confirmed. The wait is limited to 900
    // steps, so a bus that does not appear fails the test and does not hang it.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); }, 900));
    engine::GameObject* bus = GameController::Instance()->playerBus.get();
    auto* livery2 = bus->GetComponentInChildren<BusTexture>(true);
    ASSERT_NE(livery2, nullptr);
    const auto worn = livery2->GetLiveryTexture();
    ASSERT_NE(worn, nullptr) << "the spawned bus wears the applied livery";
    EXPECT_EQ(worn->width(), 64);
    BusDriver driver(Keys(), out);
    const engine::Vector3 start = bus->transform().position();
    // The driver works the keys once per frame, after the engine's step. Only the distance from
    // the start is checked, so the test does not depend on the exact path.
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        driver.Step(kDt);
    }
    EXPECT_GT((bus->transform().position() - start).magnitude(), 1.0f) << "the bought bus is driven";

    // The third horn slot's key plays the applied horn on the bus.
    auto* sounds = bus->GetComponent<ZORVEKVehicleAudio>();
    ASSERT_NE(sounds, nullptr);
    ASSERT_TRUE(sounds->klaxon.klaxonAudioSource);
    // The keys count from F1 and the slots from 0, so F3 sounds slot 2, the slot the horn was
    // applied to above. The two steps give the key press time to reach the audio source.
    Keys().Tap(engine::KeyCode::F3);
    Step(2);
    const auto& playing = sounds->klaxon.klaxonAudioSource->clip();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->samples(), engine::AudioClip::Decode(horn)->samples());
    EXPECT_TRUE(sounds->klaxon.klaxonAudioSource->isPlaying());
}

}  // namespace

namespace {

// Compares the same pixel of two pictures of the preview, one taken before the livery is applied
// and one after.
TEST_F(GarageStepsTest, ThePictureShowsThePreviewBusInItsLivery) {
    ASSERT_TRUE(ReachMainMenu());
    const fs::path before = files_ / "before.png", after = files_ / "after.png";
    ASSERT_TRUE(steps.TakePicture(before.string(), 64, 36)) << out.str();
    // The file's name does not matter: the helper's own colour, 200, 30, 40, fills it, so the bus
    // is expected to turn red.
    ASSERT_TRUE(Run("livery:pick=" + Png("blue.png", 16, 16)) && Run("livery:apply")) << out.str();
    ASSERT_TRUE(steps.TakePicture(after.string(), 64, 36)) << out.str();
    std::string why;
    auto white = engine::DecodeImage(Bytes(before), 64, &why);
    auto painted = engine::DecodeImage(Bytes(after), 64, &why);
    ASSERT_TRUE(white && painted) << why;
    // Row 18 and column 32 of a picture 64 wide and 36 high is its middle, at index 18 * 64 + 32 =
    // 1184. The numbers must change together with the size asked of the step above.
    const auto at = [](const engine::DecodedImage& image) { return image.pixels[18 * 64 + 32]; };
    const engine::Color32 w = at(*white), p = at(*painted);
    EXPECT_GT(w.g, 60) << "the default livery is a lit white";
    // Red and green close together mean a neutral tone, so the first picture cannot pass for the
    // red one whatever the light does to its brightness.
    EXPECT_LT(std::abs(w.r - w.g), 20);
    EXPECT_GT(p.r, p.g + 60) << "the applied livery is red";
}

}  // namespace

namespace {

// Follows the cart's lines through ticking and unticking on one mount, beginning with a visor that
// is already paid for, because only an owned accessory can give a refund line.
TEST_F(GarageStepsTest, AccessoryTicksMakePurchaseAndRefundLinesAndTheUndoPutsTheBusBack) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("accessory:fit=Y2@RT5I0") && Run("cart:checkout")) << out.str();
    ASSERT_EQ(ThePlayer().cash, 1500000 - 210000);
    auto* cart = Find<Cart>();
    auto* tab = Find<AccessorySubMenu>();
    // Turns each line into its id and price, so that whole carts can be compared, order included.
    // A negative price is money back to the player.
    const auto lines = [cart] {
        std::vector<std::string> texts;
        for (const auto& item : cart->Items()) texts.push_back(item->id + " " + std::to_string(item->price));
        return texts;
    };

    ASSERT_TRUE(Run("accessory:remove=Y2@RT5I0")) << out.str();
    // The visor cost 210,000, so taking it off gives back 105,000. The default visor returns to
    // the mount without a line of its own.
    EXPECT_EQ(lines(), std::vector<std::string>{"Y2-RT5I0 -105000"}) << "half the price back";
    EXPECT_EQ(tab->FittedAccessory("RT5I0"), "Y1") << "the bus's default visor is put back";
    ASSERT_TRUE(Run("accessory:fit=Y2@RT5I0"));
    // The refund is cancelled and no purchase line appears, because the visor is still owned until
    // a checkout.
    EXPECT_TRUE(lines().empty()) << "ticking the owned visor again drops its refund";

    ASSERT_TRUE(Run("accessory:fit=X2@RT2I0"));
    EXPECT_EQ(lines(), std::vector<std::string>{"X2-RT2I0 275000"});
    ASSERT_TRUE(Run("accessory:fit=Y1@RT5I0"));
    // Choosing Y1 by hand is a purchase at 120,000, unlike the free fallback to the same visor
    // above. The refund comes before the purchase on the same mount, and the roof's line keeps its
    // place at the front.
    EXPECT_EQ(lines(), (std::vector<std::string>{"X2-RT2I0 275000", "Y2-RT5I0 -105000", "Y1-RT5I0 120000"}))
        << "the owned visor is unticked first, then the new one ticked";
    EXPECT_EQ(tab->FittedAccessory("RT5I0"), "Y1");

    // Leaving for tabs 0 to 2 with lines in the cart asks first; tab 3 and above does not.
    ASSERT_TRUE(InterfaceProbe::Press("Bus"));
    Step(2);
    EXPECT_EQ(InterfaceProbe::Find("popup").lines.at(0), "Unsaved Changes");
    ASSERT_TRUE(InterfaceProbe::Press("Cancel"));
    Step(2);
    EXPECT_EQ(lines().size(), 3u);

    // Emptying the cart also undoes the preview: each touched mount goes back to what the bus had
    // before, which is Y2 where it was owned and the default where nothing was bought. Neither
    // money nor the purchase record changes.
    ASSERT_TRUE(Run("cart:empty")) << out.str();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(tab->FittedAccessory("RT5I0"), "Y2") << "the undo reticks the owned visor";
    EXPECT_EQ(tab->FittedAccessory("RT2I0"), "X1") << "and puts the default roof back";
    EXPECT_EQ(ThePlayer().cash, 1500000 - 210000);
    EXPECT_EQ(ThePlayer().busAccessory->GetBusAccessoryModel("JB-001")->purchaseIDs,
              std::vector<std::string>{"Y2-RT5I0"});
}

}  // namespace

namespace {

// The chooser walks in a ring over the owned buses: with two of them, going back from the first
// shows the last, and going on from the last shows the first.
TEST_F(GarageStepsTest, TheChooserStepsRoundTheOwnedBusesOnly) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(InterfaceProbe::Press("Garage"));
    Step(3);
    auto* chooser = Find<ChooseBus>();
    EXPECT_EQ(chooser->buses, std::vector<std::string>{"JB-001"});
    EXPECT_FALSE(InterfaceProbe::Press("Next Bus")) << "one owned bus: no arrows";

    // Buying a bus also selects it, so JB-001 is selected again to start the walk from the first
    // place in the list.
    ASSERT_TRUE(Run("shop:buy=JB-003") && Run("garage:select=JB-001")) << out.str();
    EXPECT_EQ(chooser->buses, (std::vector<std::string>{"JB-001", "JB-003"}));
    // The arrows do nothing while a preview is loading, so the test waits for it to finish before
    // a press that is meant to count.
    ASSERT_TRUE(StepUntil([chooser] { return !chooser->isLoading; }));
    ASSERT_TRUE(InterfaceProbe::Press("Previous Bus"));
    EXPECT_EQ(chooser->SelectedBusId(), "JB-003") << "down from the first shows the last";
    const auto page = InterfaceProbe::Find("page GarageMenu").lines;
    EXPECT_NE(std::find(page.begin(), page.end(), "[Select]"), page.end()) << "a bus that is not selected";
    EXPECT_FALSE(InterfaceProbe::Press("Livery")) << "offers no usable tabs";
    // The press itself succeeds, since the button is there, but the chooser ignores it until the
    // bus has loaded. Without this rule a second bus could be asked for while the first is still
    // on its way.
    ASSERT_TRUE(InterfaceProbe::Press("Next Bus")) << "pressed while the preview loads";
    EXPECT_EQ(chooser->SelectedBusId(), "JB-003") << "changes nothing";
    ASSERT_TRUE(StepUntil([chooser] { return !chooser->isLoading; }));
    ASSERT_TRUE(InterfaceProbe::Press("Next Bus"));
    EXPECT_EQ(chooser->SelectedBusId(), "JB-001") << "up from the last shows the first";
}

TEST_F(GarageStepsTest, AStoredLiveryRecordNamingAnotherFileIsNotRead) {
    ASSERT_TRUE(ReachMainMenu());
    Write("outside.png", "");
    Png("../outside.png", 8, 8);
    // The record is put in directly, with a name that leads out of the livery folder, because the
    // applied copies are named after the bus and would not produce one. The loader must then fall
    // back to the default livery.
    ThePlayer().settings->customLivery.AddLivery({"JB-001", "../../outside.png", "/somewhere/photo.png"});
    // The record is read when the bus is loaded, so the reload is what puts it to the test.
    LoadBusModel::ReloadCurrentSelectedBus();
    EXPECT_TRUE(IsDefault(Active()));
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("Ignored the stored livery ../../outside.png of JB-001") != std::string::npos;
    })) << "the damaged record is reported";
}

// An advertisement pays for the pick it was started for. Here that pick is cancelled and replaced
// while the advertisement is still under way, and the late payment must not be credited to the
// replacement.
TEST_F(GarageStepsTest, AnAdvertisementThatPaysAfterTheLiveryWasCancelledSavesNothing) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("livery:pick=" + Png("late.png", 8, 8))) << out.str();
    ASSERT_TRUE(InterfaceProbe::Press("Apply Livery"));
    Step(2);
    ASSERT_TRUE(InterfaceProbe::Press("\t\tWatch an Ad"));
    Step(2);
    ASSERT_TRUE(InterfaceProbe::Press("Cancel Livery")) << "cancelled while the advertisement loads";
    ASSERT_TRUE(Run("livery:pick=" + Png("another.png", 8, 8))) << "and another picked" << out.str();
    // A long wait, so that the first advertisement has time to end. With a short one the checks
    // below could pass merely because no payment had come in yet.
    Step(600);
    EXPECT_TRUE(Find<LiverySubMenu>()->HasUnsavedChanges()) << "the new pick waits for its own payment";
    EXPECT_FALSE(fs::exists(Storage() / "livery"));
    EXPECT_EQ(ThePlayer().settings->customLivery.GetLivery("JB-001"), nullptr);
    EXPECT_TRUE(IsDefault(Active()));
}

}  // namespace

namespace {

// Uses a visor that is already bought, since the colour of an owned accessory is saved at once and
// does not wait in the cart.
TEST_F(GarageStepsTest, TheColourPinOpensAWindowThatTintsThePreviewSavesAnOwnedColourAndRevertsOnClose) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("accessory:fit=Y2@RT5I0") && Run("cart:checkout")) << out.str();
    ASSERT_TRUE(Run("color:RT5I0=#00FF00")) << out.str();
    AccessoryContainer* visor = AccessorySubMenu::Container("RT5I0");
    ASSERT_NE(visor, nullptr);
    EXPECT_FLOAT_EQ(visor->spawnAccessoryMaterialColor.g, 1.0f) << "the preview shows the colour";
    EXPECT_FLOAT_EQ(visor->spawnAccessoryMaterialColor.r, 0.0f);
    auto* saved = ThePlayer().busAccessory->GetBusAccessoryColor("JB-001");
    ASSERT_NE(saved, nullptr) << "an owned accessory's colour is saved at once";
    EXPECT_FLOAT_EQ(saved->GetCustomColor("Y2-RT5I0")->color.g, 1.0f);
    EXPECT_TRUE(Find<Cart>()->Items().empty()) << "and costs nothing";

    // Opened again from its pin, a colour tried and the window closed: the saved colour comes back.
    InteractableColorPin* pin = nullptr;
    // There can be several colour pins in the scene, so the one that belongs to this visor's mount
    // is found by its container.
    for (auto* candidate : engine::FindObjectsOfType<InteractableColorPin>(false)) {
        if (candidate->container.get() == visor) pin = candidate;
    }
    ASSERT_NE(pin, nullptr);
    EventManager::TriggerEvent(UIEvent::ColorPin(true, pin));
    auto* window = Find<CustomColorWindow>();
    ASSERT_TRUE(window->IsOpen());
    // Blue is only tried: it changes the preview, while green stays the saved colour.
    window->ApplyColor(engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(visor->spawnAccessoryMaterialColor.b, 1.0f);
    // The window remembers which pin it was opened from. If this second event replaced it with
    // null, closing would no longer know which accessory to give its colour back to.
    EventManager::TriggerEvent(UIEvent::ColorPin(true, nullptr));
    EXPECT_EQ(window->selectedPin.get(), pin) << "a second opening keeps the first pin";
    ASSERT_TRUE(InterfaceProbe::Press("Close Colour"));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FLOAT_EQ(visor->spawnAccessoryMaterialColor.g, 1.0f);
    EXPECT_FLOAT_EQ(visor->spawnAccessoryMaterialColor.b, 0.0f);
    // The trial must not have reached the record either, or the next start would show blue.
    EXPECT_FLOAT_EQ(ThePlayer().busAccessory->GetBusAccessoryColor("JB-001")->GetCustomColor("Y2-RT5I0")->color.b, 0.0f);
}

}  // namespace

namespace {

// A strobe that is not yet paid for shows its colours on the preview at once, but they reach the
// player's record only with the checkout. This is the opposite case to the owned visor, whose
// colour is saved immediately.
TEST_F(GarageStepsTest, AStrobesColoursShowAtOnceAreQueuedUntilTheCheckoutAndDroppedWithItsLine) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("accessory:fit=S1@RT6I0")) << out.str();
    ASSERT_TRUE(Run("strobe:RT6I0=#00FF00")) << out.str();
    AccessoryContainer* mount = AccessorySubMenu::Container("RT6I0");
    ASSERT_NE(mount, nullptr);
    ASSERT_NE(mount->spawnedAccessoryObject, nullptr);
    const Strobe* strobe = mount->spawnedAccessoryObject->GetComponentInChildren<Strobe>(true);
    ASSERT_NE(strobe, nullptr);
    ASSERT_NE(strobe->GetGroup(), nullptr);
    EXPECT_FLOAT_EQ(strobe->GetGroup()->color1.g, 1.0f) << "the preview's strobe shows the colour";
    EXPECT_FLOAT_EQ(strobe->GetGroup()->color1.r, 0.0f);
    // Either way of having nothing saved is accepted: no accessory data for the player at all, or
    // data without a strobe record for this bus.
    ASSERT_TRUE(ThePlayer().busAccessory == nullptr || ThePlayer().busAccessory->GetBusStrobeColor("JB-001") == nullptr)
        << "a strobe not yet bought keeps its colours in the cart";

    ASSERT_TRUE(Run("cart:checkout")) << out.str();
    BusStrobeColor* record = ThePlayer().busAccessory->GetBusStrobeColor("JB-001");
    ASSERT_NE(record, nullptr);
    // The record is kept by purchase id, as for the visor's colour, and holds the same green the
    // preview showed before the checkout.
    EXPECT_FLOAT_EQ(record->GetCustomColor("S1-RT6I0")->color1.g, 1.0f);

    out.str("");
    EXPECT_FALSE(Run("strobe:RT6I0=red")) << "colours are #RRGGBB";
    // The colour is well formed here; the step fails because the mount does not carry a strobe.
    EXPECT_FALSE(Run("strobe:RT2I0=#FF0000")) << "no strobe is fitted on the roof";
    EXPECT_NE(out.str().find("busgame: error: "), std::string::npos) << out.str();
}

}  // namespace

namespace {

/// Pixels of a lit cyan: green and blue well above red. Nothing of the sample world is of that colour
/// (the sky's blue carries red, the grass no blue).
int CyanPixels(const engine::Texture2D& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color c = picture.GetPixel(x, y);
            // Green and blue must each exceed twice the red plus 0.1. The livery's 0, 220, 220
            // gives 0.86 against 0.1 and counts, while a grey of 0.5 would need more than 1.1. The
            // added 0.1 keeps out near black, where the ratio alone would mean nothing.
            if (c.g > 2.0f * c.r + 0.1f && c.b > 2.0f * c.r + 0.1f) ++count;
        }
    }
    return count;
}

TEST_F(GarageStepsTest, TheDrivenBusIsDrawnInTheAppliedLiveryByTheChaseCamera) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Run("livery:pick=" + Png("cyan.png", 64, 32, {0, 220, 220, 255})) && Run("livery:apply")) << out.str();
    RestartEngine();  // the next start drives the stored livery
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    // Waits for the route to be set up, and not just for the bus, since the picture needs the
    // driving scene and its camera in place.
    ASSERT_TRUE(StepUntil(
        [] {
            auto* route = GameController::Instance()->sceneController.get();
            return route != nullptr && route->StartDetectPos();
        },
        900));
    Step(90);  // past the fade from black
    ASSERT_NE(ZORVEKVehicleCameraController::Main(), nullptr);
    // The limit below is chosen for the chase view; in another camera mode the bus would fill a
    // different part of the picture.
    ASSERT_EQ(ZORVEKVehicleCameraController::Main()->mode, ZORVEKVehicleCameraController::Mode::SmoothFollow);
    const engine::Texture2D picture = busgame::test::DrawCamera(*engine::Camera::main(), 160, 90);
    // The bus fills about a tenth of the chase camera's picture; its body and windows wear the livery.
    EXPECT_GT(CyanPixels(picture), 160 * 90 / 40) << "cyan pixels of " << 160 * 90;
}

/// Whether the texture's first pixel is mostly red (true) or mostly blue (false).
bool IsRed(const std::shared_ptr<engine::Texture2D>& texture) {
    // One pixel is enough because the pictures used here are of a single colour. Equal red and
    // blue count as not red. The texture must not be null.
    const engine::Color c = texture->GetPixel(0, 0);
    return c.r > c.b;
}

TEST_F(GarageStepsTest, TwoBusesWhoseLiveriesCameFromOneFileEachShowTheirOwn) {
    ASSERT_TRUE(ReachMainMenu());
    const std::string picked = Png("livery.png", 16, 16, {220, 20, 20, 255});
    // The purchase selects JB-003, so the livery applied right after it belongs to that bus.
    ASSERT_TRUE(Run("shop:buy=JB-003") && Run("livery:pick=" + picked) && Run("livery:apply")) << out.str();
    ASSERT_TRUE(Run("garage:select=JB-001")) << out.str();
    Png("livery.png", 16, 16, {20, 20, 220, 255});  // the player reuses the file for another picture
    ASSERT_TRUE(Run("livery:pick=" + picked) && Run("livery:apply")) << out.str();
    // The path is the same as before but its content is now blue. A texture remembered by path
    // alone would still be red here.
    ASSERT_FALSE(IsRed(Shown()));
    ASSERT_FALSE(IsRed(Active()));

    ASSERT_TRUE(Run("garage:select=JB-003")) << out.str();
    // The record of JB-003 still holds the picked path, where a blue picture lies by now. Red can
    // only come from the copy made when the livery was applied.
    EXPECT_TRUE(IsRed(Shown())) << "the garage shows JB-003 in its own red copy";
    // Going to the other bus and back makes the garage show both again, so a texture kept from the
    // first visit under a shared key would come out wrong.
    ASSERT_TRUE(Run("garage:select=JB-001") && Run("garage:select=JB-003")) << out.str();
    LoadBusModel::ReloadCurrentSelectedBus();
    EXPECT_TRUE(IsRed(Active())) << "and the bus that drives wears it";
    EXPECT_TRUE(IsRed(Shown()));
}

// Runs the same failing apply against two obstacles, first with no livery applied and then with
// one, and expects the earlier state to survive both times.
TEST_F(GarageStepsTest, ALiveryWhoseCopyCannotBeWrittenIsRefusedAndTheAppliedOneStays) {
    ASSERT_TRUE(ReachMainMenu());
    // As root, access rights deny nothing: the livery folder's place is taken by a file, or the copy's
    // place by a folder.
    const auto refusedWithNothingChanged = [this](const char* what) {
        const std::string stored = engine::StoredSettings::GetString("sLiveries", "");
        out.str("");
        // A failed assertion in here leaves only the lambda, and the test goes on after the call;
        // the failure is still reported.
        ASSERT_TRUE(Run("livery:pick=" + Png("red.png", 32, 16))) << out.str();
        // Size and first pixel are noted before the apply, so the livery worn at the moment is
        // known whether it is the default or a custom one.
        const int width = Active()->width();
        const engine::Color colour = Active()->GetPixel(0, 0);
        EXPECT_FALSE(Run("livery:apply")) << what;
        EXPECT_NE(out.str().find("The copy could not be saved on the device"), std::string::npos) << out.str();
        EXPECT_FALSE(InterfaceProbe::IsOpen("popup"));
        EXPECT_EQ(Active()->width(), width) << what << ": the bus that drives keeps the applied livery";
        EXPECT_EQ(Active()->GetPixel(0, 0), colour) << what;
        EXPECT_EQ(engine::StoredSettings::GetString("sLiveries", ""), stored) << what;
        EXPECT_TRUE(Find<LiverySubMenu>()->HasUnsavedChanges()) << what << ": the pick waits to be applied again";
        // The pick is still pending after the refusal, so it is cancelled to leave the tab clean
        // for the next round.
        ASSERT_TRUE(InterfaceProbe::Press("Cancel Livery"));
        Step(2);
    };
    std::ofstream(Storage() / "livery") << "not a folder";
    refusedWithNothingChanged("a file where the livery folder goes");
    EXPECT_EQ(ThePlayer().settings->customLivery.GetLivery("JB-001"), nullptr);

    // With the obstacle gone the folder can be made, and a livery is applied that the second round
    // must leave as it is.
    fs::remove(Storage() / "livery");
    ASSERT_TRUE(Run("livery:pick=" + Png("green.jpg", 8, 8, {10, 200, 10, 255})) && Run("livery:apply")) << out.str();
    const auto jpg = Bytes(Storage() / "livery/JB-001.jpg");
    ASSERT_FALSE(jpg.empty());
    // The folder holds another one, so it cannot be cleared away by a plain remove, nor can a file
    // be renamed over it.
    fs::create_directories(Storage() / "livery/JB-001.png/inside");
    refusedWithNothingChanged("a folder where the copy goes");
    ASSERT_NE(ThePlayer().settings->customLivery.GetLivery("JB-001"), nullptr);
    EXPECT_EQ(ThePlayer().settings->customLivery.GetLivery("JB-001")->liveryName, "JB-001.jpg");
    // The applied copy has another extension than the refused one, so both paths differ; its bytes
    // must not be touched by the failed attempt.
    EXPECT_EQ(Bytes(Storage() / "livery/JB-001.jpg"), jpg);

    RestartEngine();
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_NE(Active(), nullptr);
    // Width 8 belongs to the green picture and 32 to the refused red one, so the width tells which
    // of the two was stored.
    EXPECT_EQ(Active()->width(), 8) << "the next start shows the applied livery";
}

TEST_F(GarageStepsTest, AHornWhoseCopyCannotBeWrittenIsRefusedAndTheAppliedOneStays) {
    ASSERT_TRUE(ReachMainMenu());
    const std::string applied = Horn();
    ASSERT_TRUE(Run("horn:pick=1," + applied) && Run("horn:apply")) << out.str();
    const fs::path copy = Storage() / "horn/JB-001/Horn-001.wav";
    const auto bytes = Bytes(copy);
    ASSERT_FALSE(bytes.empty());
    // Taken as a copy before the failing apply, so it can be compared later, even after the engine
    // was restarted.
    const auto samples = GameController::Instance()->GetPlayerAudio().GetAudioClip(1)->samples();

    // Another kind of file for slot 1 goes to Horn-001.flac, where a folder stands.
    fs::create_directories(Storage() / "horn/JB-001/Horn-001.flac/inside");
    out.str("");
    // The content is a different sound from the applied one, so a slot that had switched to it
    // would show in the samples. The .flac name is what leads the copy to the blocked path.
    ASSERT_TRUE(Run("horn:pick=1," + Horn("other.flac", "Sounds/Horn-03.wav"))) << out.str();
    EXPECT_FALSE(Run("horn:apply"));
    EXPECT_NE(out.str().find("The copy could not be saved on the device"), std::string::npos) << out.str();
    // The new copy would have another name than the old one, so replacing the horn means removing
    // a file as well. The old file may go only once the new one is written.
    EXPECT_EQ(Bytes(copy), bytes) << "the applied horn's copy is kept";
    const BusHornModel* record = ThePlayer().settings->customHorn.GetBusHornModelAt("JB-001", 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fileName, "Horn-001.wav");
    EXPECT_EQ(GameController::Instance()->GetPlayerAudio().GetAudioClip(1)->samples(), samples);
    EXPECT_TRUE(Find<HornSubMenu>()->AnyUnsavedChanges()) << "the pick waits to be applied again";

    // Slot 0 of a bus whose horn folder cannot be made: nothing is recorded.
    ASSERT_TRUE(InterfaceProbe::Press("Cancel Horns"));
    Step(2);
    ASSERT_TRUE(Run("shop:buy=JB-003")) << out.str();
    // This time the bus's whole folder cannot be made, because a file has its name. The purchase
    // above made JB-003 the selected bus, so the next horn is meant for it.
    std::ofstream(Storage() / "horn/JB-003") << "not a folder";
    out.str("");
    ASSERT_TRUE(Run("horn:pick=0," + applied)) << out.str();
    EXPECT_FALSE(Run("horn:apply"));
    EXPECT_NE(out.str().find("The copy could not be saved on the device"), std::string::npos) << out.str();
    EXPECT_EQ(ThePlayer().settings->customHorn.GetBusHornModelAt("JB-003", 0), nullptr);

    RestartEngine();
    ASSERT_TRUE(ReachMainMenu());
    // The stored selection is JB-003, bought above, and the audio belongs to the selected bus, so
    // JB-001 has to be selected before its slot is read.
    ASSERT_TRUE(Run("garage:select=JB-001")) << out.str();
    ASSERT_NE(ThePlayer().settings->customHorn.GetBusHornModelAt("JB-001", 1), nullptr);
    EXPECT_EQ(GameController::Instance()->GetPlayerAudio().GetAudioClip(1)->samples(), samples)
        << "the next start plays the applied horn";
}

// Opening a link for writing would follow it and change the file it points to. The copies must
// take the link's place instead, which is checked from both ends: the targets keep their content,
// and the stored paths hold plain files.
TEST_F(GarageStepsTest, ALinkAtTheStoredPathIsReplacedAndItsTargetOutsideIsNotWritten) {
    ASSERT_TRUE(ReachMainMenu());
    const fs::path outside = files_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "mine.png") << "MINE";
    std::ofstream(outside / "mine.wav") << "MINE";
    fs::create_directories(Storage() / "livery");
    fs::create_directories(Storage() / "horn/JB-001");
    // The links lie at exactly the paths the two applies will write to, for JB-001 and horn slot
    // 1.
    fs::create_symlink(outside / "mine.png", Storage() / "livery/JB-001.png");
    fs::create_symlink(outside / "mine.wav", Storage() / "horn/JB-001/Horn-001.wav");

    ASSERT_TRUE(Run("livery:pick=" + Png("photo.png", 32, 16)) && Run("livery:apply")) << out.str();
    const std::string horn = Horn();
    ASSERT_TRUE(Run("horn:pick=1," + horn) && Run("horn:apply")) << out.str();

    for (const char* file : {"mine.png", "mine.wav"}) {
        const auto kept = Bytes(outside / file);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "MINE") << file << " outside the storage folder";
    }
    for (const fs::path copy : {Storage() / "livery/JB-001.png", Storage() / "horn/JB-001/Horn-001.wav"}) {
        // Both checks are needed: the test for a regular file follows links, so on its own it
        // would also pass for a link to one.
        EXPECT_FALSE(fs::is_symlink(copy)) << copy;
        EXPECT_TRUE(fs::is_regular_file(copy)) << copy;
    }
    std::string why;
    auto copied = engine::DecodeImage(Bytes(Storage() / "livery/JB-001.png"), 64, &why);
    ASSERT_TRUE(copied) << why;
    EXPECT_EQ(copied->width, 32);
    // The horn is compared byte for byte with the picked file, while the picture above is decoded
    // and compared by its width.
    EXPECT_EQ(Bytes(Storage() / "horn/JB-001/Horn-001.wav"), Bytes(horn));
}

}  // namespace
