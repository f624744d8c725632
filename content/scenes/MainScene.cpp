/*
 * Builds the menu scene in a fixed order: the controller object with the catalogue, the services
 * if none run yet, the canvas with its pages, and last the title screen. The order matters,
 * because the catalogue feeds the settings and route pages, and the title screen looks up the
 * holder and the menus on the canvas object. The page builders return plain pointers to components
 * on scene objects, which are wired together here. A page reaches the holder as a model, made
 * after its builder has set the menu id.
 */
#include "content/scenes/MainScene.hpp"

#include <memory>

#include "content/Content.hpp"
#include "content/scenes/GaragePages.hpp"
#include "content/scenes/MenuPages.hpp"
#include "content/scenes/OnlinePages.hpp"
#include "game/extras/MultiplayerServerLogin.hpp"
#include "content/scenes/ServiceObjects.hpp"
#include "content/scenes/SettingsPage.hpp"
#include "content/scenes/ShowroomStage.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "content/templates/InterfaceTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/HeaderMenu.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/LogListener.hpp"
#include "game/core/MainMenu.hpp"
#include "game/core/Menus.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/SettingsMenu.hpp"
#include "game/core/ShaderWarm.hpp"
#include "game/core/SideJobsDialog.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PinObjectRaycaster.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"

namespace {
// The holder owns the model through the shared pointer, but Controller is a plain pointer to a
// component on a scene object, so the page has to outlive its entry. MenuId is read here, so a
// page needs its id before it is registered.
void Register(MenusHolder& holder, MenuController& page) {
    auto model = std::make_shared<MenuModel>();
    model->Id = page.MenuId;
    model->Controller = &page;
    holder.Menus.push_back(std::move(model));
}
}  // namespace

void MainScene::Register() { engine::SceneManager::RegisterScene(content::kMainScene, &MainScene::Build); }

void MainScene::Build(engine::Scene&) {
    const Database* database = BuildGameController();
    // The services live for the whole run; the first visit of the menu scene brings them.
    if (AdManager::instance == nullptr) {
        ServiceObjects::Build();
    }
    BuildInterface(*database);
}

// A missing or malformed catalogue is logged and the build goes on. A Database comes back either
// way, but the pages built from it may then find few entries or none.
Database* MainScene::BuildGameController() {
    engine::GameObject* object = engine::GameObject::Create("GameController");
    auto* database = object->AddComponent<Database>();
    // Read on each load of the scene, since the pages of that load are built from this Database
    // even when an earlier controller object is still there.
    if (const auto text = engine::Resources::LoadText("data/catalogue")) {
        if (!database->LoadCatalogue(*text)) {
            engine::Log::Error("The catalogue data/catalogue is malformed");
        }
    } else {
        engine::Log::Error("The catalogue data/catalogue is missing");
    }
    auto* player = object->AddComponent<Player>();
    auto* controller = object->AddComponent<GameController>();
    // Plain pointers between components of one object, so none of them outlasts the others.
    controller->database = database;
    controller->player = player;
    controller->uiControllerTemplate = content::kInterfaceTemplate;
    controller->todControllerTemplate = content::kDayNightTemplate;
    return database;
}

void MainScene::BuildInterface(const Database& database) {
    engine::GameObject* menusObject = UiBuilder::Canvas("Menus");
    auto* holder = menusObject->AddComponent<MenusHolder>();
    auto* menus = menusObject->AddComponent<Menus>();
    engine::Transform* at = &menusObject->transform();

    // The header comes before the side jobs page, which keeps a pointer to it.
    HeaderMenu* header = MenuPages::BuildHeader(at, holder);
    menus->headerMenu = header;
    MainMenu* mainMenu = MenuPages::BuildMainMenu(at);
    RouteSelectionMenuV2* routeSelection = MenuPages::BuildRouteSelection(at, database);
    SettingsMenu* settings = SettingsPage::Build(at, database.steers);
    SideJobsDialog* sideJobs = MenuPages::BuildSideJobs(at, header);
    // The casts give the list one element type, which four different pointer types would not. The
    // leading :: picks the helper above; a plain Register would find the member
    // MainScene::Register, which takes no arguments.
    for (MenuController* page : {static_cast<MenuController*>(mainMenu), static_cast<MenuController*>(routeSelection),
                                 static_cast<MenuController*>(settings), static_cast<MenuController*>(sideJobs)}) {
        ::Register(*holder, *page);
    }
    for (MenuController* page : GaragePages::Build(at)) ::Register(*holder, *page);
    ::Register(*holder, *OnlinePages::BuildServerLogin(at));
    InterfaceTemplates::BuildPopup(*menusObject, holder);
    InterfaceTemplates::BuildNavigator(*menusObject, *holder);

    LoadingListener* loading = InterfaceTemplates::BuildLoadingListener(*menusObject);
    menus->loadingListener = loading;
    InterfaceTemplates::BuildNotificationArea(*menusObject);
    menus->popupText = InterfaceTemplates::BuildPopupText(*menusObject);
    engine::GameObject* logLine = UiBuilder::Panel("LogListener", at);
    logLine->AddComponent<LogListener>()->Log = UiBuilder::Label("Log", &logLine->transform(), "");

    BuildTitleScreen(*menusObject);
}

void MainScene::BuildTitleScreen(engine::GameObject& menusObject) {
    engine::GameObject* showroom = engine::GameObject::Create("ShowroomCamera");
    auto* pan = showroom->AddComponent<CameraPanRotation>();
    engine::GameObject* preview = engine::GameObject::Create("BusPreview");
    auto* previewLoader = preview->AddComponent<LoadBusModel>();
    ShowroomStage::Build(*showroom, *preview);
    // A touch on the preview's pins (on the "UI" layer) taps them through the showroom camera.
    showroom->AddComponent<PinObjectRaycaster>()->layerMask = 1 << engine::LayerMask::NameToLayer("UI");
    // An empty child of the preview, so the place handed to the loader moves along with the
    // preview.
    previewLoader->busPosition = engine::GameObject::Create("BusPosition", &preview->transform());

    // Built after the loader and the camera pan, because the controller takes pointers to both.
    engine::GameObject* titleObject = engine::GameObject::Create("TitleScreen");
    titleObject->AddComponent<ShaderWarm>();
    auto* title = titleObject->AddComponent<TitleScreenController>();
    title->menu = menusObject.GetComponent<Menus>();
    title->menuHolder = menusObject.GetComponent<MenusHolder>();
    title->LoadBus = previewLoader;
    title->rotateGarasi = pan;
}
