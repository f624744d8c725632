/*
 * Nests the minimap as panel, window, turning container, map container and tile, so that turning
 * the map and shifting it act on separate rectangles. A single helper makes them all, measured
 * from the parent's bottom-left corner, and the finished rectangles are then handed to the minimap
 * component.
 */
#include "content/templates/SpriteMinimapPanel.hpp"

#include <string>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/minimap/MinimapUI.hpp"

namespace {
/// A rectangle anchored at its parent's bottom-left, with its pivot there too unless `pivot` says.
engine::RectTransform* Box(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                           engine::Vector2 pivot = {0.0f, 0.0f}) {
    engine::GameObject* object = UiBuilder::Panel(name, &parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta is the rectangle's full size and does not
    // stretch with the parent.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
}
}  // namespace

MinimapUI& SpriteMinimapPanel::Build(engine::GameObject& root) {
    const engine::Vector2 window{kWindowSize, kWindowSize};
    const engine::Vector2 tile{kTileSize, kTileSize};
    engine::RectTransform* panel = Box(kPanelName, root.transform(), window);
    engine::RectTransform* self = Box("SpriteMinimapUI", panel->transform(), window);
    auto* ui = self->gameObject().AddComponent<MinimapUI>();
    ui->_PanelImage = self->gameObject().AddComponent<engine::Image>();
    ui->_PanelImage->sprite = "minimap-frame";
    engine::RectTransform* container = Box("Window", self->transform(), window);
    // The tile turns round the window's middle, where the bus sits.
    engine::RectTransform* rotation = Box("Rotation", container->transform(), window, {0.5f, 0.5f});
    // The pivot is in the middle, so the rectangle covers the window only when placed at its
    // centre, 80 of 160. At 0 it would span -80 to 80 and miss three quarters of the window.
    rotation->SetAnchoredPosition({kWindowSize * 0.5f, kWindowSize * 0.5f});
    engine::RectTransform* mapContainer = Box("MapContainer", rotation->transform(), tile);
    engine::RectTransform* map = Box("MapImage", mapContainer->transform(), tile);
    // Signs and marker share the tile's parent and its corner, so they are placed in tile
    // coordinates and move and turn with it.
    engine::RectTransform* signs = Box("Signs", mapContainer->transform(), tile);
    engine::RectTransform* marker = Box("BusMarker", mapContainer->transform(), {24.0f, 24.0f}, {0.5f, 0.5f});
    ui->_MinimapContainer = container;
    ui->_MinimapRotationContainer = rotation;
    ui->_MapImageContainer = mapContainer;
    ui->_MapImage = map->gameObject().AddComponent<engine::Image>();
    ui->_SignsContainer = signs;
    ui->_CharacterMarker = marker;
    ui->_MarkerImage = marker->gameObject().AddComponent<engine::Image>();
    ui->_MarkerImage->sprite = "minimap-bus";
    ui->otherPlayerSprite = "minimap-bus";
    return *ui;
}
