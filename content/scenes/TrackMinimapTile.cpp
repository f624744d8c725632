#include "content/scenes/TrackMinimapTile.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/TagManager.hpp"
#include "game/minimap/MinimapData.hpp"
#include "game/minimap/MinimapUI.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
/// Frames between searches of the loaded scenes for what is missing: a track loaded without a route or an
/// interface (a tool, a test) then costs a search twice a second, not every frame.
constexpr int kSearchEvery = 30;
}  // namespace

void TrackMinimapTile::Update() {
    if (handedOver_) return;
    const bool search = framesToSearch_-- <= 0;
    if (search) framesToSearch_ = kSearchEvery;
    if (!controller_ && search) controller_ = engine::FindObjectOfType<RouteSceneController>();
    if (!sceneData_) sceneData_ = GetComponent<RouteSceneData>();
    if (!controller_ || controller_->CurrentSceneData() != sceneData_.get()) return;
    if (!minimap_ && search) minimap_ = engine::FindObjectOfType<MinimapUI>(true);
    engine::GameObject* bus = minimap_ && search ? engine::GameObject::FindWithTag(TagManager::Player) : nullptr;
    if (!minimap_ || bus == nullptr) return;
    minimap_->ManualMinimap = MinimapData::Load();
    minimap_->mapID = track;
    minimap_->ManualSetChar = &bus->transform();
    minimap_->DoLoadMap = true;
    handedOver_ = true;
}
