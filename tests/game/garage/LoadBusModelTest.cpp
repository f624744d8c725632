/*
 * Shows buses through LoadBusModel and checks what ends up on the preview: the livery, the fitted
 * defaults, the pin lists and the horn clips. Stored records lead to copies under the storage
 * folder, and a record or file that cannot be used falls back to the catalogue's default. The
 * tests tell liveries apart by width: 4 for the stored copy, 8 for a freshly picked picture and
 * 256 for the default resource.
 */
#include "game/garage/LoadBusModel.hpp"

#include <gtest/gtest.h>

#include "game/core/EventManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "game/garage/PlayerTextureCache.hpp"
#include "tests/game/garage/GarageFixture.hpp"

namespace {

// Builds a loader with its own place for the bus, makes it the title screen's loader and selects
// G1. Each test then shows a bus itself, as nothing is on display after the constructor.
class LoadBusModelTest : public GarageFixture {
protected:
    LoadBusModelTest() {
        engine::GameObject* object = engine::GameObject::Create("BusPreview");
        loader = object->AddComponent<LoadBusModel>();
        // The preview is put under this object, so its child count tells how many previews exist.
        loader->busPosition = engine::GameObject::Create("BusPosition", &object->transform());
        TitleScreenController::Instance()->LoadBus = loader;
        controller->player->selectedBusID = "G1";
    }

    // A bus must be on display, since the active bus is used unchecked.
    BusTexture* Livery() { return loader->CurrentActiveBus()->GetComponentInChildren<BusTexture>(true); }
    PlayerTextureCache& cache() { return controller->TextureCache(); }
    GameSettings& settings() { return *controller->player->settings; }
    /// Records a custom livery of G1 whose copy is a 4 x 4 PNG under the livery folder.
    std::string RecordLivery(const std::string& liveryName = "G1.png") {
        // The file is always G1.png, whatever liveryName says. A different name therefore gives a
        // record that does not match the copy on disk.
        WriteImage("livery/G1.png", 4, 4);
        settings().customLivery.AddLivery({"G1", liveryName, "/picked/my.png"});
        return liveryName;
    }

    LoadBusModel* loader = nullptr;
};

// A livery shown outside the shop becomes the committed one: the material, CurrentTexture, the
// controller and the cache all refer to the same texture object.
TEST_F(LoadBusModelTest, ACustomLiveryIsShownCommittedAndCachedUnderItsStoredCopy) {
    RecordLivery();
    int finished = 0;
    // The last argument is the shop mode, off here. The callback has already run when ShowBus
    // returns, so no Step is needed.
    loader->ShowBus("G1", [&finished] { ++finished; }, false);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(loader->CurrentActiveBus(), nullptr);
    EXPECT_EQ(loader->CurrentActiveBus()->name(), "G1");
    EXPECT_EQ(loader->GetBusTransform("G1"), &loader->CurrentActiveBus()->transform());
    auto shown = Livery()->GetLiveryTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 4) << "the copy in the livery folder, not the default";
    EXPECT_EQ(Livery()->CurrentTexture(), shown);
    EXPECT_EQ(controller->CurrentActiveTexture(), shown);
    const std::string stored = (StorageFolder() / "livery" / "G1.png").string();
    EXPECT_EQ(cache().cacheKey, stored) << "not the picked path, which another bus's livery may share";
    EXPECT_EQ(cache().PlayerTexture, shown);
    EXPECT_FALSE(loader->isShowingBus);

    // The shop shows defaults and leaves the committed livery, the cache and the horns alone.
    loader->ShowBus("G1", nullptr, true);
    EXPECT_EQ(Livery()->GetLiveryTexture()->width(), 256) << "the default livery resource";
    EXPECT_EQ(controller->CurrentActiveTexture(), shown);
    EXPECT_EQ(cache().cacheKey, stored);
}

// Each bad record must leave G1 with its default livery, and the cache key must then be the
// default's resource path.
TEST_F(LoadBusModelTest, DamagedOrHostileLiveryRecordsFallBackToTheDefault) {
    // Seen from the livery folder, "../G1.png" is G1.png in the storage folder itself, and
    // "sub/G1.png" lies one folder deeper. "G2.png" is a good name for the wrong bus.
    const std::string cases[] = {"../G1.png", "G2.png", "G1.gif", "sub/G1.png"};
    // Every name reaches a real image, so only the name check keeps them out.
    for (const char* file : {"G1.png", "livery/G2.png", "livery/G1.gif", "livery/sub/G1.png"}) WriteImage(file, 4, 4);
    for (const auto& name : cases) {
        // Removes the record of the previous case, so the one added next is the one that ShowBus
        // finds.
        settings().customLivery.liveryList.clear();
        settings().customLivery.RemoveLivery("G1");
        settings().customLivery.AddLivery({"G1", name, "/picked/" + name});
        loader->ShowBus("G1", nullptr, false);
        ASSERT_NE(controller->CurrentActiveTexture(), nullptr) << name;
        EXPECT_EQ(controller->CurrentActiveTexture()->width(), 256) << name;
        EXPECT_EQ(cache().cacheKey, "Textures/JB-001-Default") << name;
    }
    // An empty picked path: the record is ignored.
    settings().customLivery.RemoveLivery("G1");
    // The name and the copy are both good here, so the emptied picked path alone can cause the
    // fallback.
    RecordLivery();
    settings().customLivery.liveryList.back().liveryFile.clear();
    loader->ShowBus("G1", nullptr, false);
    EXPECT_EQ(controller->CurrentActiveTexture()->width(), 256);
    // A missing copy falls back too.
    settings().customLivery.liveryList.back().liveryFile = "/picked/my.png";
    // The picked path was restored just before, which leaves the deleted copy as the sole defect
    // of the record.
    std::filesystem::remove(StorageFolder() / "livery" / "G1.png");
    loader->ShowBus("G1", nullptr, false);
    EXPECT_EQ(controller->CurrentActiveTexture()->width(), 256);
}

// G2 exists but its livery resource does not, so the bus is shown without a texture and a log
// entry is made. An unknown id removes the preview, yet the callback still runs once and the busy
// flag is cleared, so a waiting caller can go on.
TEST_F(LoadBusModelTest, ABusWithoutLiveryResourceStaysUntexturedAndAnUnknownBusShowsNothing) {
    controller->player->selectedBusID = "G2";
    loader->ShowBus("G2", nullptr, false);
    EXPECT_EQ(controller->CurrentActiveTexture(), nullptr);
    EXPECT_TRUE(Logged("livery texture null"));
    int finished = 0;
    loader->ShowBus("NOPE", [&finished] { ++finished; }, false);
    EXPECT_EQ(loader->CurrentActiveBus(), nullptr);
    EXPECT_FALSE(loader->isShowingBus);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadBusModelTest, ShowingABusAgainReplacesThePreviewAndKeepsOneContainerEntry) {
    loader->ShowBus("G1", nullptr, false);
    engine::GameObject* first = loader->CurrentActiveBus();
    EXPECT_EQ(Fitted(*first, "RT1I0"), "A1") << "the bus's defaults without purchases";
    loader->ShowBus("G1", nullptr, false);
    EXPECT_NE(loader->CurrentActiveBus(), first);
    // A frame has to pass before the children are counted, so that the replaced preview is gone
    // from the hierarchy.
    Step();
    EXPECT_EQ(loader->busPosition->transform().childCount(), 1);
    // Showing G1 twice must not add a second entry. The lists inside are keyed by accessory type:
    // 0 leads to RT1I0 and 1 to RT2I0.
    ASSERT_EQ(loader->ContainerIDListDictionaryByBusID().size(), 1u);
    const auto& byType = loader->ContainerIDListDictionaryByBusID().at("G1");
    EXPECT_EQ(byType.at(0), (std::vector<std::string>{"RT1I0"})) << "a type listed twice adds the id once";
    EXPECT_EQ(byType.at(1), (std::vector<std::string>{"RT2I0"}));
    EXPECT_EQ(loader->PinListByBusID().at("G1").size(), 2u);
}

// Slots without a record take the catalogue's default horn at once, while a recorded file is
// loaded over later frames. A damaged file or a refused name falls back to the default of the same
// slot.
TEST_F(LoadBusModelTest, HornSlotsComeFromCustomFilesWhereRecordedElseFromTheDefaults) {
    CopySound("Sounds/Horn-02", "horn/G1/Horn-001.wav");
    // The record holds the bus, the slot, the name of the copy and the path it was picked from.
    // The copy was placed in horn/G1, where the loader looks for it.
    settings().customHorn.AddBusHornModel("G1", {"G1", 1, "Horn-001.wav", "/picked/h.wav"});
    loader->ShowBus("G1", nullptr, false);
    PlayerAudio& audio = controller->GetPlayerAudio();
    ASSERT_NE(audio.GetAudioClip(0), nullptr) << "slot 0 from the sounds at once";
    EXPECT_FALSE(audio.AudioExist(1)) << "slot 1 from the file on a later frame";
    int completions = 0;
    // The callback runs twice: once before the call returns, when the default slots are ready, and
    // again when the file for slot 1 has loaded.
    loader->LoadPlayerHorn([&completions] { ++completions; });
    EXPECT_EQ(completions, 1);
    Step(2);
    EXPECT_EQ(completions, 2);
    ASSERT_NE(audio.GetAudioClip(1), nullptr);

    // A copy that is no sound (damaged since it was saved) leaves the slot's default horn.
    WriteBytes("horn/G1/Horn-001.wav", "RIFF garbage, no sound");
    loader->LoadPlayerHorn(nullptr);
    Step(2);
    ASSERT_NE(audio.GetAudioClip(1), nullptr);
    // Slot 1 pairs with the second entry of defaultHorns, Horn-02, since slots count from 0.
    EXPECT_EQ(audio.GetAudioClip(1)->name(), engine::AudioClip::Load("Sounds/Horn-02")->name());

    // A stored name that could reach outside the bus's horn folder is not used.
    settings().customHorn.RemoveBusHornModel("G1", 1);
    settings().customHorn.AddBusHornModel("G1", {"G1", 1, "../../settings.db", "/picked/h.wav"});
    loader->LoadPlayerHorn(nullptr);
    EXPECT_NE(audio.GetAudioClip(1), nullptr);
    EXPECT_TRUE(Logged("Ignored the stored horn ../../settings.db of G1"));
}

// "GONE" is not in the catalogue, so the selection itself is changed to its first bus, G1. The
// second half shows that an event is enough to bring the preview in line with a new selection.
TEST_F(LoadBusModelTest, ReloadReplacesAnUnknownSelectedBusByTheFirstAndShowsIt) {
    controller->player->selectedBusID = "GONE";
    LoadBusModel::ReloadCurrentSelectedBus();
    EXPECT_EQ(controller->player->selectedBusID, "G1");
    EXPECT_EQ(loader->CurrentActiveBusId(), "G1");
    controller->player->selectedBusID = "G2";
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(controller->player->cash));
    EXPECT_EQ(loader->CurrentActiveBusId(), "G2") << "a money update shows the selected bus again";
}

// GetLiveryTexture is what the bus displays and CurrentTexture is what was committed. A trial
// changes the first and not the second, which is what makes the reset possible.
TEST_F(LoadBusModelTest, TrialLiveriesRevertToTheCommittedOne) {
    loader->ShowBus("G1", nullptr, false);
    auto committed = Livery()->GetLiveryTexture();
    auto trial = loader->LoadTextureFromDisk(WriteImage("pick.png", 8, 8));
    loader->ApplyTextureToCurentBus(trial);
    EXPECT_EQ(Livery()->GetLiveryTexture(), trial);
    loader->ResetTextureOnCurrentBus();
    EXPECT_EQ(Livery()->GetLiveryTexture(), committed);
    RecordLivery();
    // The record and its 4 x 4 copy exist by now, so the width shows that the stored copy was
    // loaded.
    loader->SetLivery("G1", "G1.png", "/picked/my.png", false);
    EXPECT_EQ(Livery()->GetLiveryTexture()->width(), 4);
    EXPECT_EQ(Livery()->CurrentTexture(), committed) << "SetLivery commits nothing";
    loader->SetDefaultLivery("G1");
    EXPECT_EQ(Livery()->GetLiveryTexture()->width(), 256);
}

}  // namespace
