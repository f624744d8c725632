/*
 * Supplies the sample world's resource folder and fills the engine's registries with its scenes
 * first and its object templates after them, by one static Register call per group.
 */
#include "content/Content.hpp"

#include "content/scenes/GameplayScene.hpp"
#include "content/scenes/MainScene.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "content/scenes/WalkingDriverScene.hpp"
#include "content/templates/BusTemplates.hpp"
#include "content/templates/TrafficTemplates.hpp"
#include "content/templates/BusViewPoints.hpp"
#include "content/templates/ModCoachModel.hpp"
#include "content/templates/PreviewBusTemplates.hpp"
#include "content/templates/PassengerTemplates.hpp"
#include "content/templates/RouteTemplates.hpp"

namespace content {

// The path comes from the BUSGAME_CONTENT_DIR macro; nothing here checks that the folder exists.
std::filesystem::path ResourceRoot() { return BUSGAME_CONTENT_DIR; }

void RegisterAll() {
    MainScene::Register();
    GameplayScene::Register();
    TrackScenes::Register();
    WalkingDriverScene::Register();
    RouteTemplates::Register();
    BusTemplates::Register();
    TrafficTemplates::Register();
    BusViewPoints::Register();
    PreviewBusTemplates::Register();
    PassengerTemplates::Register();
    ModCoachModel::Register();
}

}  // namespace content
