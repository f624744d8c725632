#include "content/Content.hpp"

#include "content/scenes/GaragePages.hpp"
#include "content/scenes/GameplayScene.hpp"
#include "content/scenes/MainScene.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "content/templates/BusTemplates.hpp"
#include "content/templates/RouteTemplates.hpp"

namespace content {

std::filesystem::path ResourceRoot() { return BUSGAME_CONTENT_DIR; }

void RegisterAll() {
    MainScene::Register();
    GameplayScene::Register();
    TrackScenes::Register();
    RouteTemplates::Register();
    BusTemplates::Register();
    GaragePages::RegisterPreviewTemplates();
}

}  // namespace content
