#include "content/scenes/MainScene.hpp"

#include "content/Content.hpp"
#include "content/scenes/PlainMenuPage.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/Menus.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/ShaderWarm.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/LoadBusModel.hpp"

void MainScene::Register() { engine::SceneManager::RegisterScene(content::kMainScene, &MainScene::Build); }

void MainScene::Build(engine::Scene&) {
    BuildGameController();
    BuildTitleScreen();
}

void MainScene::BuildGameController() {
    engine::GameObject* object = engine::GameObject::Create("GameController");
    auto* database = object->AddComponent<Database>();
    if (const auto text = engine::Resources::LoadText("data/catalogue")) {
        if (!database->LoadCatalogue(*text)) {
            engine::Log::Error("The catalogue data/catalogue is malformed");
        }
    } else {
        engine::Log::Error("The catalogue data/catalogue is missing");
    }
    auto* player = object->AddComponent<Player>();
    auto* controller = object->AddComponent<GameController>();
    controller->database = database;
    controller->player = player;
    controller->uiControllerTemplate = content::kInterfaceTemplate;
    controller->todControllerTemplate = content::kDayNightTemplate;
}

void MainScene::BuildTitleScreen() {
    engine::GameObject* menusObject = engine::GameObject::Create("Menus");
    auto* holder = menusObject->AddComponent<MenusHolder>();
    auto* menus = menusObject->AddComponent<Menus>();

    engine::GameObject* loadingObject = engine::GameObject::Create("LoadingListener", &menusObject->transform());
    auto* loading = loadingObject->AddComponent<LoadingListener>();
    engine::GameObject* streamer = engine::GameObject::Create("StreamerLoading", &loadingObject->transform());
    streamer->SetActive(false);
    loading->StreamerLoading = streamer;
    menus->loadingListener = loading;

    engine::GameObject* mainMenu = engine::GameObject::Create("MainMenu", &menusObject->transform());
    auto* page = mainMenu->AddComponent<PlainMenuPage>();
    page->MenuId = "MainMenu";
    mainMenu->SetActive(false);
    auto model = std::make_shared<MenuModel>();
    model->Id = page->MenuId;
    model->Controller = page;
    holder->Menus.push_back(model);

    engine::GameObject* showroom = engine::GameObject::Create("ShowroomCamera");
    auto* pan = showroom->AddComponent<CameraPanRotation>();
    engine::GameObject* preview = engine::GameObject::Create("BusPreview");
    auto* previewLoader = preview->AddComponent<LoadBusModel>();

    engine::GameObject* titleObject = engine::GameObject::Create("TitleScreen");
    titleObject->AddComponent<ShaderWarm>();
    auto* title = titleObject->AddComponent<TitleScreenController>();
    title->menu = menus;
    title->menuHolder = holder;
    title->LoadBus = previewLoader;
    title->rotateGarasi = pan;
}
