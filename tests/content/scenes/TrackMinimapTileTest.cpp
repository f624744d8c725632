// End to end: a route's tracks hand their tiles to the driving interface's sprite minimap, which keeps the
// bus at its pixel of the tile as it drives, and shows the next track's tile after a switch.
#include "content/scenes/TrackMinimapTile.hpp"

#include <gtest/gtest.h>

#include "content/InterfaceProbe.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/minimap/MinimapUI.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

RouteSceneController* Route() { return GameController::Instance()->sceneController.get(); }
MinimapUI* Minimap() { return engine::FindObjectOfType<MinimapUI>(true); }

class TrackMinimapTileTest : public MenuSceneFixture {
protected:
    bool DriveOnto() {
        if (!ReachMainMenu() || !OpenRouteSelection() || !PickRouteAndPressReady()) return false;
        return StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900);
    }

    /// The marker stands where the atlas puts the tracked bus, and the tile is moved to centre it.
    static void ExpectBusAtItsPixel(const MinimapUI& ui) {
        const engine::Vector3 bus = ui._Character->position();
        const engine::Vector2 pixel = ui.MapPosition({bus.x, bus.z});
        EXPECT_EQ(ui._CharacterMarker->anchoredPosition(), pixel);
        const engine::Vector2 map = ui._MapImageContainer->anchoredPosition();
        EXPECT_NEAR(map.x, ui._MinimapContainer->rect().width * 0.5f - pixel.x, 1e-3f);
        // On the tile: a bus on the road is inside the picture.
        EXPECT_GT(pixel.x, 0.0f);
        EXPECT_LT(pixel.x, ui._MapImage->GetComponent<engine::RectTransform>()->rect().width);
        EXPECT_GT(pixel.y, 0.0f);
    }
};

TEST_F(TrackMinimapTileTest, EachTrackOfARouteShowsItsTileUnderTheBusAsItDrivesAndAfterASwitch) {
    ASSERT_TRUE(DriveOnto());
    ASSERT_TRUE(StepUntil([] { return Minimap() != nullptr && Minimap()->IsShowingMap(); }, 120));
    MinimapUI* ui = Minimap();
    EXPECT_EQ(ui->mapID, "Cendana");
    EXPECT_EQ(ui->_MapImage->sprite, "Minimap/Cendana");
    ASSERT_TRUE(ui->_Character);
    EXPECT_EQ(ui->_Character->gameObject().tag(), TagManager::Player);
    EXPECT_EQ(ui->instantiatedSignsList.size(), 4u) << "the track's restore point and its three bus stops";
    ExpectBusAtItsPixel(*ui);

    // Driven along the road: the marker climbs the tile with the bus.
    engine::GameObject* bus = GameController::Instance()->playerBus.get();
    const float before = ui->_CharacterMarker->anchoredPosition().y;
    bus->transform().SetPosition({TrackScenes::kRoadX + 3.5f, bus->transform().position().y, 120.0f});
    Step(2);
    EXPECT_GT(ui->_CharacterMarker->anchoredPosition().y, before + 50.0f);
    ExpectBusAtItsPixel(*ui);

    const std::string next = Route()->CurrentTracks()[1]->Name();
    auto gate = Route()->CurrentSceneData()->GetGate("G-02");
    ASSERT_TRUE(gate && gate->portal);
    bus->transform().SetPosition(gate->portal->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    ASSERT_TRUE(StepUntil([&next] { return Minimap()->mapID == next && Minimap()->IsShowingMap(); }, 120)) << next;
    EXPECT_EQ(Minimap()->_MapImage->sprite, "Minimap/" + next);
    EXPECT_EQ(Minimap()->instantiatedSignsList.size(), 1u) << "the first track's icons went with its tile";
    Step(2);
    ExpectBusAtItsPixel(*Minimap());
}

}  // namespace
