// The sprite minimap: the tracked object at the right pixel of its tile, the tile turned under it, the
// sign icons and the other objects' markers, and damaged atlases leaving it idle without harm.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Shadow.hpp"
#include "game/minimap/MinimapUI.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

/// A tile 200 m wide and 100 m high: bottom-left (0, 150), top-right (200, 250).
std::string Atlas(const std::string& signs) {
    // Every atlas built here has the same four corners and the ID "Tile"; only the sign list
    // varies. The signs text is pasted straight into the JSON array, so it must be empty or a
    // comma-separated run of objects, and the damaged entries further down rely on its not being
    // checked.
    return R"({"Corner":{"ID":"Tile","TopLeft":{"x":0.0,"y":250.0},"BottomLeft":{"x":0.0,"y":150.0},)"
           R"("TopRight":{"x":200.0,"y":250.0},"BottomRight":{"x":200.0,"y":150.0}},"Signs":[)" +
           signs + "]}";
}

// Both anchors and the pivot sit at the parent's lower-left corner. With the anchors together,
// sizeDelta is the rectangle's real size, and anchoredPosition is a plain pixel offset from that
// corner, which is what the tests compare against.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    return rect;
}

class MinimapUITest : public EngineFixture {
protected:
    // Nests panel, SpriteMinimap, Window, Rotation and MapContainer, with Map, Signs and Marker as
    // siblings inside the last. Moving the container therefore carries the picture, icons and
    // marker together, and turning Rotation turns all three. The 400 by 200 map over a tile of 200
    // by 100 m gives 2 pixels per metre on both axes.
    MinimapUITest() {
        panel = engine::GameObject::Create("MinimapPanel");
        engine::RectTransform* self = Rect("SpriteMinimap", &panel->transform(), {100, 100});
        ui = self->gameObject().AddComponent<MinimapUI>();
        ui->_PanelImage = self->gameObject().AddComponent<engine::Image>();
        engine::RectTransform* window = Rect("Window", &self->transform(), {100, 100});
        engine::RectTransform* rotation = Rect("Rotation", &window->transform(), {100, 100});
        engine::RectTransform* container = Rect("MapContainer", &rotation->transform(), {400, 200});
        engine::RectTransform* map = Rect("Map", &container->transform(), {400, 200});
        engine::RectTransform* signs = Rect("Signs", &container->transform(), {400, 200});
        engine::RectTransform* marker = Rect("Marker", &container->transform(), {24, 24});
        ui->_MinimapContainer = window;
        ui->_MinimapRotationContainer = rotation;
        ui->_MapImageContainer = container;
        ui->_MapImage = map->gameObject().AddComponent<engine::Image>();
        ui->_SignsContainer = signs;
        ui->_CharacterMarker = marker;
        ui->_MarkerImage = marker->gameObject().AddComponent<engine::Image>();
        bus = engine::GameObject::Create("Bus");
        data = std::make_shared<MinimapData>();
        // Each entry pairs a sprite with the tag it serves. "Fountain" has no entry on purpose, so
        // the second sign of the good tile covers the unknown kind.
        data->signs = {{"icon-stop", "PickupPoint"}};
        // "Zeta" stands before "Tile", so a lookup that took the first entry instead of matching
        // the id would show the wrong sprite.
        data->minimaps = {{"Zeta", "Minimap/Zeta", Atlas("")},
                          {"Tile", "Minimap/Tile",
                           Atlas(R"({"Tag":"PickupPoint","Position":{"x":50.0,"y":175.0}},)"
                                 R"({"Tag":"Fountain","Position":{"x":150.0,"y":225.0}})")}};
        Step();
    }

    /// Starts the minimap the way a scene does: inputs, then the load flag, then a frame.
    void Load(const std::string& id) {
        ui->ManualMinimap = data;
        ui->mapID = id;
        ui->ManualSetChar = &bus->transform();
        ui->DoLoadMap = true;
        Step();
    }

    // Parent of the minimap's own object; EnableSelf switches this one on and off.
    engine::GameObject* panel;
    MinimapUI* ui;
    engine::GameObject* bus;
    // The tests edit this between loads to swap an atlas, and Load hands it over again each time.
    std::shared_ptr<MinimapData> data;
};

TEST_F(MinimapUITest, TheBusIsAtItsPixelOfTheTileAndTheTileIsMovedToPutItAtTheCentre) {
    Load("Tile");
    ASSERT_TRUE(ui->IsShowingMap());
    EXPECT_EQ(ui->_MapImage->sprite, "Minimap/Tile");
    struct Case {
        engine::Vector3 world;
        engine::Vector2 pixel;
    };
    // A pixel is twice the distance from the tile's lower-left corner, with world z as the
    // vertical axis: (50, 175) gives x = 50 * 2 = 100 and y = (175 - 150) * 2 = 50. Height is
    // ignored, as the 3 in the second row shows.
    const Case cases[] = {
        {{0, 0, 150}, {0, 0}},        // bottom-left corner
        {{200, 3, 250}, {400, 200}},  // top-right corner
        {{100, 0, 200}, {200, 100}},  // middle
        {{50, 0, 175}, {100, 50}},
        {{-20, 0, 140}, {-40, -20}},  // off the tile: placed beyond its edge, not clamped
    };
    for (const Case& c : cases) {
        bus->transform().SetPosition(c.world);
        Step();
        const engine::Vector2 marker = ui->_CharacterMarker->anchoredPosition();
        EXPECT_NEAR(marker.x, c.pixel.x, 1e-3f) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(marker.y, c.pixel.y, 1e-3f) << c.world.x << "," << c.world.z;
        // The container moves against the marker, so that their sum stays at 50, the middle of the
        // 100 pixel window. At pixel (200, 100) the container stands at (-150, -50).
        const engine::Vector2 map = ui->_MapImageContainer->anchoredPosition();
        EXPECT_NEAR(map.x, 50 - c.pixel.x, 1e-3f);
        EXPECT_NEAR(map.y, 50 - c.pixel.y, 1e-3f);
    }
}

TEST_F(MinimapUITest, TheTileTurnsWithTheBusWhileTheMarkerAndTheSignsStayUpright) {
    Load("Tile");
    bus->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Step();
    // The marker hangs below the turned container, so it needs the opposite turn to look upright.
    // Euler angles are reported from 0 to 360, hence 270 for -90, and 90 + 270 makes a full
    // circle.
    EXPECT_NEAR(ui->_MinimapRotationContainer->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(ui->_CharacterMarker->transform().localEulerAngles().z, 270.0f, 1e-3f) << "-90 degrees";
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(ui->instantiatedSignsList.size(), 2u);
    for (const auto& sign : ui->instantiatedSignsList) {
        // Facing the world's -z with the world's up: no roll left from the turned tile.
        const engine::Vector3 up = sign->transform().rotation() * engine::Vector3::up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    }
}

TEST_F(MinimapUITest, SignsArePlacedWithTheirIconAndAnUnknownKindStillGetsAnEmptyIcon) {
    Load("Tile");
    ASSERT_EQ(ui->instantiatedSignsList.size(), 2u);
    const auto& stop = *ui->instantiatedSignsList[0];
    EXPECT_EQ(stop.gameObject().name(), "PickupPoint");
    EXPECT_EQ(stop.gameObject().GetComponent<engine::Image>()->sprite, "icon-stop");
    // The sign's Position.y is world z, so (50, 175) lands by the same scale as the bus at (100,
    // 50), and the fountain's (150, 225) at (300, 150).
    EXPECT_EQ(stop.anchoredPosition(), (engine::Vector2{100, 50}));
    EXPECT_EQ(stop.sizeDelta(), (engine::Vector2{30, 30}));
    const auto& fountain = *ui->instantiatedSignsList[1];
    EXPECT_EQ(fountain.gameObject().GetComponent<engine::Image>()->sprite, "");
    EXPECT_EQ(fountain.anchoredPosition(), (engine::Vector2{300, 150}));
    EXPECT_TRUE(log.Contains("Tidak ada signmodel dengan tag:Fountain"));

    // Another tile replaces the icons rather than adding to them.
    Load("Zeta");
    Step();
    // Both the list and the container's children are checked, since icons dropped from the list
    // alone would still be drawn.
    EXPECT_TRUE(ui->instantiatedSignsList.empty());
    EXPECT_EQ(ui->_SignsContainer->transform().childCount(), 0);
}

TEST_F(MinimapUITest, ADamagedOrHostileAtlasGivesAWarningAndNoMinimap) {
    // In order: empty text, text that is no JSON, no corners, a corner of the wrong type, four
    // equal corners that leave a tile of zero width and height to scale by, a coordinate that fits
    // a double but exceeds the float range, and a tag that is an array instead of a string.
    const std::string hostile[] = {
        "",
        "not json at all",
        R"({"Signs":[]})",
        R"({"Corner":{"ID":"Tile","TopLeft":"here"},"Signs":[]})",
        R"({"Corner":{"ID":"Tile","TopLeft":{"x":0,"y":0},"BottomLeft":{"x":0,"y":0},"TopRight":{"x":0,"y":0},)"
        R"("BottomRight":{"x":0,"y":0}},"Signs":[]})",
        Atlas(R"({"Tag":"PickupPoint","Position":{"x":1e300,"y":0}})"),
        Atlas(R"({"Tag":["PickupPoint"],"Position":{"x":1,"y":0}})"),
    };
    for (const std::string& text : hostile) {
        Load("Tile");  // a good tile first, so a failed load must also clear what it showed
        ASSERT_TRUE(ui->IsShowingMap());
        // The good load and earlier passes may have logged too, so the warning found below must
        // come from the damaged atlas.
        log.Clear();
        data->minimaps = {{"Tile", "Minimap/Tile", text}};
        Load("Tile");
        Step();
        EXPECT_FALSE(ui->IsShowingMap()) << text;
        EXPECT_TRUE(log.Contains("Minimap tile \"Tile\": ")) << text;
        EXPECT_TRUE(ui->instantiatedSignsList.empty()) << text;
        EXPECT_EQ(ui->_MapImage->sprite, "") << "the good tile's picture is not left standing";
        // The next pass opens with a load that has to succeed. This atlas has no signs, so only
        // the first pass starts with icons to clear; in the last two the damaged atlas brings a
        // sign of its own, which must not appear.
        data->minimaps = {{"Tile", "Minimap/Tile", Atlas("")}};
    }
}

TEST_F(MinimapUITest, AMissingTileOrNoDataLeavesTheMinimapIdle) {
    Load("Nowhere");
    EXPECT_FALSE(ui->IsShowingMap());
    // The tracked object is taken even though no tile matches the id.
    EXPECT_EQ(ui->_Character.get(), &bus->transform());
    ui->Init(nullptr, "Tile", &bus->transform());
    EXPECT_TRUE(log.Contains("MinimapData is null!"));
    EXPECT_FALSE(ui->IsShowingMap());
}

TEST_F(MinimapUITest, OtherObjectsGetOneMarkerEachThatFollowsThemAndGoesWithThem) {
    Load("Tile");
    ui->otherPlayerSprite = "other-bus";
    engine::GameObject* other = engine::GameObject::Create("OtherBus");
    other->transform().SetPosition({150, 0, 225});
    ui->AddOtherPlayer(&other->transform());
    // Adding the same transform again must not create a second marker.
    ui->AddOtherPlayer(&other->transform());
    ASSERT_EQ(ui->additionalEntities.size(), 1u);
    // Valid only while the other bus exists: its marker is removed with it, so nothing may touch
    // this pointer after the Destroy below.
    engine::RectTransform* marker = ui->additionalEntities[0].rectTransform.get();
    const auto* image = marker->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, "other-bus");
    EXPECT_EQ(image->color().a, 1.0f);
    EXPECT_NE(marker->gameObject().GetComponent<engine::Outline>(), nullptr);
    // Outline counts as a Shadow in this lookup, so the two results are the outline and then the
    // plain shadow, whose offset is checked at index 1.
    const auto effects = marker->gameObject().GetComponents<engine::Shadow>();
    ASSERT_EQ(effects.size(), 2u) << "an outline and a shadow";
    EXPECT_EQ(effects[1]->effectDistance, (engine::Vector2{2, -2}));
    EXPECT_EQ(marker->sizeDelta(), (engine::Vector2{24, 24}));
    Step();
    EXPECT_EQ(marker->anchoredPosition(), (engine::Vector2{300, 150}));

    other->SetActive(false);
    Step();
    // An inactive object only hides its marker; the entry goes when the object is destroyed.
    EXPECT_FALSE(marker->gameObject().activeSelf());
    engine::Destroy(other);
    Step(2);
    EXPECT_TRUE(ui->additionalEntities.empty());
    EXPECT_TRUE(ui->additionalEntitiesHash.empty());
    // Other objects' markers share this container with the sign icons, so a leftover marker would
    // make the count 3.
    EXPECT_EQ(ui->_SignsContainer->transform().childCount(), 2) << "only the two sign icons are left";
}

TEST_F(MinimapUITest, OpacityAndShowingReachThePanelTheMarkerTheButtonAndTheIcons) {
    Load("Tile");
    engine::GameObject* button = engine::GameObject::Create("Show", &panel->transform());
    // The fixture leaves this image unset, so it must be assigned before SetOpacity for the button
    // to be reached.
    ui->_ButtonShowImage = button->AddComponent<engine::Image>();
    ui->SetOpacity(0.25f);
    EXPECT_EQ(ui->_PanelImage->color().a, 0.25f);
    EXPECT_EQ(ui->_MarkerImage->color().a, 0.25f);
    EXPECT_EQ(ui->_ButtonShowImage->color().a, 0.25f);
    // Index 1 is the fountain, so an icon without a sprite takes the opacity as well.
    EXPECT_EQ(ui->instantiatedSignsList[1]->gameObject().GetComponent<engine::Image>()->color().a, 0.25f);
    ui->EnableSelf(false);
    EXPECT_FALSE(panel->activeSelf());
    ui->EnableSelf(true);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace busgame::test
