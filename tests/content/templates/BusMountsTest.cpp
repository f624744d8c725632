// The mount points of the sample buses, as the menu preview and the spawned bus of a career carry them.
#include "content/templates/BusMounts.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "game/core/Player.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/InteractableEditPins.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "game/garage/PlayerTextureCache.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using BusMountsTest = MenuSceneFixture;

// Gives the id of the accessory sitting on a mount. An unknown mount, an empty container and a
// container with nothing spawned all give an empty string, so a failed comparison prints instead
// of crashing. The bus must carry a VehicleAccessoryController, which is used unchecked.
std::string Fitted(engine::GameObject& bus, const std::string& id) {
    const auto& map = bus.GetComponentInChildren<VehicleAccessoryController>()->ContainerByID();
    const auto it = map.find(id);
    if (it == map.end() || !it->second || !it->second->SpawnedAccessory()) return "";
    return it->second->SpawnedAccessory()->id;
}

// Runs from the main menu because the accessory list, the bus list and the texture cache are all
// reached through the running GameController. Walking the catalogue itself means a newly added
// accessory or bus is covered without touching this test.
TEST_F(BusMountsTest, EveryCatalogueAccessoryHasAModelAndEveryBusItsPreview) {
    ASSERT_TRUE(ReachMainMenu());
    for (const auto& accessory : GameController::Instance()->database->accessoryList.accessoryList) {
        EXPECT_NE(engine::Resources::LoadTemplate(accessory.objectTemplate), nullptr) << accessory.id;
    }
    for (const auto& id : GameController::GetAllBuses()) {
        engine::GameObject* preview = engine::Instantiate(engine::Resources::LoadTemplate("PreviewBus/" + id));
        ASSERT_NE(preview, nullptr) << id;
        EXPECT_EQ(preview->GetComponentsInChildren<AccessoryContainer>().size(), 5u) << id;
        EXPECT_EQ(preview->GetComponentsInChildren<InteractablePin>().size(), 5u) << id;
        EXPECT_EQ(preview->GetComponentsInChildren<InteractableColorPin>().size(), 1u) << id;
        EXPECT_NE(preview->GetComponentInChildren<BusTexture>(true)->liveryMaterial, nullptr) << id;
        std::shared_ptr<engine::Texture2D> livery;
        // The livery is loaded the way the game does it, through the player's texture cache, with
        // the path built from the bus's database entry.
        EXPECT_TRUE(GameController::Instance()->TextureCache().LoadTexture(
            "Textures/" + Database::GetBus(id).defaultLivery, "", livery, PlayerTextureCache::TexSourceType::RESOURCE))
            << id << " has its default livery";
        // Removed at once so that previews don't pile up in the menu scene while the loop goes on.
        engine::DestroyImmediate(preview);
    }
}

// Follows one career from menu to road: first the preview with its default accessories, then a
// purchase, a route, and the bus that is spawned for it. The fitted accessories are read with the
// same helper on both buses.
TEST_F(BusMountsTest, TheMenuPreviewAndTheSpawnedBusWearTheSelectedBusesLiveryAndAccessories) {
    ASSERT_TRUE(ReachMainMenu());
    GameController* controller = GameController::Instance();
    LoadBusModel* preview = TitleScreenController::Instance()->LoadBus.get();
    ASSERT_NE(preview->CurrentActiveBus(), nullptr) << "the main menu shows the selected bus";
    EXPECT_EQ(preview->CurrentActiveBusId(), controller->player->selectedBusID);
    EXPECT_EQ(Fitted(*preview->CurrentActiveBus(), "RT2I0"), "X1") << "the bus's default";
    ASSERT_NE(controller->CurrentActiveTexture(), nullptr);
    EXPECT_NE(controller->GetPlayerAudio().GetAudioClip(0), nullptr) << "the horns are loaded";

    // Bought accessories reach the bus that drives.
    controller->player->busAccessory = std::make_shared<BusAccessoryData>();
    // A bought accessory is written as its id, a dash and its mount: X2-RT2I0 puts X2 on mount
    // RT2I0, where the preview had the default X1. The fresh BusAccessoryData above ensures these
    // two are the only purchases.
    controller->player->busAccessory->AddBusAccessoryModel({controller->player->selectedBusID, {"X2-RT2I0", "S1-RT6I0"}});
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    // The bus appears some time after Ready is pressed, so the test steps until it exists, with a
    // limit that turns a bus that never comes into a failure.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); }, 900));
    engine::GameObject* bus = controller->playerBus.get();
    EXPECT_EQ(Fitted(*bus, "RT2I0"), "X2");
    EXPECT_EQ(Fitted(*bus, "RT6I0"), "S1");
    EXPECT_EQ(Fitted(*bus, "RT5I0"), "Y1") << "the default where nothing was bought";
    auto* livery = bus->GetComponentInChildren<BusTexture>(true);
    // The spawned bus must show the texture the controller already holds for the player, not
    // merely one of its own.
    EXPECT_EQ(livery->GetLiveryTexture(), controller->CurrentActiveTexture());
    EXPECT_TRUE(livery->gameObject().activeInHierarchy()) << "the livery is put on the bus";
}

}  // namespace
