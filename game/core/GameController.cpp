/*
 * Keeps one controller alive across scene loads and uses it to build, run and tear down a route.
 * When the gameplay scene has loaded, PrepareGamev2 finds the scene controller, creates the
 * day/night controller, spawns the bus, and then adds what depends on it. During the drive,
 * SetGameState hands the interface and the bus's pause component to each new state, and losing
 * focus saves progress. EndGame copies the live objects' state into the game mode before the menu
 * replaces the scene, while ClearGameResidue drops the route's objects and lists.
 */
#include "game/core/GameController.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/LanguageTable.hpp"
#include "game/core/Player.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "game/garage/PlayerTextureCache.hpp"
#include "game/garage/VehicleAccessoryController.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/TriggerMonitor.hpp"
#include "game/route/UIController.hpp"
#include "game/world/DayNightController.hpp"

namespace {
// Valid exactly while that controller lives: set when it wakes as the first, cleared when it goes.
GameController* instance = nullptr;

constexpr const char* kMainCameraTag = "MainCamera";

/// The component T of a new instance of the template at `path`, or null when the template or
/// the component is missing.
template <class T>
T* InstantiateComponent(const std::string& path) {
    // An empty path returns quietly, whereas a path that fails to load is logged. Callers get null
    // in both cases, so the references built from the result may be absent.
    if (path.empty()) {
        return nullptr;
    }
    auto prefab = engine::Resources::LoadTemplate(path);
    if (!prefab) {
        engine::Log::Error("Template not found: " + path);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(prefab);
    return object != nullptr ? object->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

// The constructor and destructor are defaulted here because the header only forward-declares
// PlayerTextureCache and PlayerAudio, and the unique_ptr members need the complete types to delete
// them.
GameController::GameController() = default;
GameController::~GameController() = default;

GameController* GameController::Instance() { return instance; }

void GameController::Awake() {
    engine::Tweens::Init();
    if (instance == nullptr) {
        engine::DontDestroyOnLoad(&gameObject());
        instance = this;
    } else if (instance != this) {
        // Steps below still run for the copy; its object goes at the end of the frame.
        engine::Destroy(&gameObject());
    }
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (database != nullptr) {
        database->SetWorldMap();
    }
}

// A duplicate that is being destroyed fails this comparison, so it cannot clear the pointer to the
// surviving controller.
void GameController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameController::SetGameState(GameState* state) {
    if (state == nullptr || state == gameState_) {
        return;
    }
    // Stored before Enter runs, so code reached from Enter already sees the new state, and setting
    // the same state again from there returns at once.
    gameState_ = state;
    // The pause component is looked up on every change because each route has its own bus. Without
    // a bus it is null, and the interface can be absent too, so Enter has to accept null for both.
    ZORVEKRigidbodyPause* pause = playerBus ? playerBus->GetComponent<ZORVEKRigidbodyPause>() : nullptr;
    state->Enter(uiController.get(), pause);
}

PlayerTextureCache& GameController::TextureCache() {
    if (!textureCache_) {
        textureCache_ = std::make_unique<PlayerTextureCache>();
    }
    return *textureCache_;
}

PlayerAudio& GameController::GetPlayerAudio() {
    if (!playerAudio_) {
        playerAudio_ = std::make_unique<PlayerAudio>();
    }
    return *playerAudio_;
}

// The order matters: SpawnPlayer calls back through sceneController, so that reference is resolved
// first, and PassengerController::Init takes playerBus, so it comes after the spawn.
void GameController::PrepareGamev2(engine::Scene&, engine::LoadSceneMode) {
    // This controller outlives the scene, so a handler left registered would run again on the next
    // load, including the menu's.
    engine::SceneManager::sceneLoaded.Remove(this, &GameController::PrepareGamev2);
    engine::GameObject* streamer = engine::GameObject::FindWithTag("SceneStreamer");
    sceneController = engine::Ref<RouteSceneController>(
        streamer != nullptr ? streamer->GetComponent<RouteSceneController>() : nullptr);
    todController = engine::Ref<DayNightController>(InstantiateComponent<DayNightController>(todControllerTemplate));
    SpawnPlayer();
    // The flag would otherwise carry over from the previous route, since the controller is
    // persistent.
    isPlayerInCounty = false;
    if (playerBus) {
        if (auto* monitor = playerBus->GetComponent<TriggerMonitor>()) {
            monitor->SetEnabled(true);
        }
    }
    // Modes are compared by address, so only the shared CAREER_MODE object gets a passenger
    // controller; in other modes none is created here.
    if (gameMode == GameMode::CAREER_MODE) {
        engine::GameObject* holder = engine::GameObject::Create("PassengerController");
        auto* passengers = holder->AddComponent<PassengerController>();
        passengerController = engine::Ref<PassengerController>(passengers);
        passengers->Init(playerBus.get());
    }
    uiController = engine::Ref<UIController>(InstantiateComponent<UIController>(uiControllerTemplate));
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(0.0f, 0.5f);
}

void GameController::SpawnPlayer() {
    playerSpawner = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Spawner"));
    // Clearing comes before instantiation; done afterwards, it would collect the new bus as well.
    // A missing spawner is harmless at this point because ClearChildren ignores null.
    ClearChildren(playerSpawner.get(), true);
    engine::Log::Info("busid - " + player->selectedBusID);
    auto prefab = engine::Resources::LoadTemplate("Bus/" + player->selectedBusID);
    if (!prefab || !playerSpawner) {
        engine::Log::Error("Cannot spawn the bus " + player->selectedBusID);
        return;
    }
    engine::GameObject* bus = engine::Instantiate(prefab, &playerSpawner->transform());
    bus->transform().SetLocalPosition(engine::Vector3::zero());
    bus->transform().SetLocalRotation(engine::Quaternion::identity());
    // Assigned before the OnPlayerLoaded callback and the PlayerLoaded event, so handlers that
    // read playerBus find the new bus.
    playerBus = engine::Ref<engine::GameObject>(bus);
    if (sceneController && sceneController->OnPlayerLoaded) {
        sceneController->OnPlayerLoaded();
    }
    if (auto* accessories = bus->GetComponentInChildren<VehicleAccessoryController>()) {
        accessories->SetBusAccessories();
    }
    if (auto* livery = bus->GetComponentInChildren<BusTexture>(true)) {
        livery->SetLiveryTexture(currentActiveTexture_);
    }
    if (engine::GameObject* camera = engine::GameObject::FindWithTag(kMainCameraTag)) {
        if (auto* follow = camera->GetComponent<ZORVEKVehicleCameraController>()) {
            // The camera belongs to the scene rather than to the bus, so its target has to be
            // pointed at each newly spawned bus.
            follow->target = playerBus;
        }
    }
    EventManager::TriggerEvent(GameplayEvent::PlayerLoaded{});
}

// The flag makes a nested call return while the first is still working. It is lowered at the end
// because the same controller must be able to end later routes.
void GameController::EndGame(const std::string& menuSceneName) {
    if (isEndingGame_) {
        return;
    }
    isEndingGame_ = true;
    if (gameMode != nullptr) {
        // State is captured before LoadScene, since the gameplay references read as absent once
        // their scene is gone.
        gameMode->SetState(sceneController.get(), playerBus.get(), todController.get(), passengerController.get());
        gameMode->SetRestorePoint(sceneController.get(), playerBus.get(),
                                  sceneController ? sceneController->restorePoint.get() : nullptr);
        gameMode->SetRain(todController ? todController->rainGenerator.get() : nullptr);
    }
    if (sceneController) {
        sceneController->SetEnabled(false);
    }
    engine::SceneManager::LoadScene(menuSceneName, engine::LoadSceneMode::Single);
    isEndingGame_ = false;
}

void GameController::ClearChildren(engine::GameObject* obj, bool destroyInactive) {
    if (obj == nullptr) {
        return;
    }
    // Collected first: destruction is queued, but the child list must not be walked while it changes.
    std::vector<engine::GameObject*> doomed;
    for (const auto& child : obj->children()) {
        if (destroyInactive || child->activeInHierarchy()) {
            doomed.push_back(child.get());
        }
    }
    for (engine::GameObject* child : doomed) {
        engine::Destroy(child);
    }
}

void GameController::ClearGameResidue() {
    if (playerBus) {
        engine::Destroy(playerBus.get());
    }
    if (playerSpawner) {
        engine::Destroy(playerSpawner.get());
    }
    if (uiController) {
        engine::Destroy(uiController.get());
    }
    if (todController) {
        engine::Destroy(todController.get());
    }
    if (sceneController) {
        engine::Destroy(sceneController.get());
    }
    if (passengerController) {
        engine::Destroy(passengerController.get());
    }
    // Destroy is only queued, so the references are reset by hand; otherwise they could still lead
    // to doomed objects during this frame.
    playerBus = {};
    playerSpawner = {};
    uiController = {};
    todController = {};
    sceneController = {};
    passengerController = {};
    // Emptied in place rather than replaced, so other holders of these shared lists see them empty
    // too. The shortestPath list is left as it is.
    playerTracks->clear();
    minimapIDs->clear();
}

// A null list means no filter, while an empty list yields no ids. With catalogue A, B, C and
// purchased C, A, X the result is A, C: catalogue order wins and unknown ids drop out.
std::vector<std::string> GameController::GetAllBuses(const std::vector<std::string>* purchased) {
    std::vector<std::string> ids;
    for (const Bus& bus : Database::GetAllBus()) {
        if (purchased == nullptr || std::find(purchased->begin(), purchased->end(), bus.id) != purchased->end()) {
            ids.push_back(bus.id);
        }
    }
    return ids;
}

engine::RoutineHandle GameController::StartChildRoutine(engine::Routine sequence) {
    return StartRoutine(std::move(sequence));
}

void GameController::StopChildRoutine(engine::RoutineHandle handle) { StopRoutine(handle); }

void GameController::StopChildRoutine(engine::Routine::Handle sequence) {
    if (sequence) {
        StopRoutine(engine::Engine::Current().routines().Find(*this, sequence));
    }
}

void GameController::LoadLanguage(const std::string& languageName) {
    // Starts from an empty table, so no text of the previous language lingers. If neither resource
    // loads, the table stays empty but present, and GetLanguage returns keys instead of nullopt.
    language.emplace();
    auto text = engine::Resources::LoadText("Lang/" + languageName);
    if (!text) {
        text = engine::Resources::LoadText("Lang/English");
    }
    if (text) {
        LanguageTable::Parse(*text, *language);
    }
}

std::optional<std::string> GameController::GetLanguage(const std::string& key) const {
    if (!language) {
        return std::nullopt;
    }
    const auto it = language->find(key);
    return it != language->end() ? it->second : key;
}

// Both flags act as one-shot requests: each is lowered before its action, so setting it once runs
// the action once, on the next update.
void GameController::Update() {
    if (checkState) {
        checkState = false;
        LogStateStack();
    }
    if (clearData) {
        clearData = false;
        engine::StoredSettings::DeleteAll();
    }
}

// Walks the history from its last entry to its first, adding a dash after each name: a history of
// A then B is logged as "GameState:B-A-".
void GameController::LogStateStack() const {
    std::string line = "GameState:";
    const auto& history = GameState::History();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        line += (*it)->ClassName();
        line += "-";
    }
    engine::Log::Info(line);
}

// Saves only when focus is lost during a route that is ongoing or paused and has a bus. Unlike
// EndGame it records no restore point, but it calls SaveState.
void GameController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || gameMode == nullptr || !playerBus) {
        return;
    }
    if (gameState_ != GameState::ON_GOING && gameState_ != GameState::ON_PAUSED) {
        return;
    }
    gameMode->SetState(sceneController.get(), playerBus.get(), todController.get(), passengerController.get());
    gameMode->SetRain(todController ? todController->rainGenerator.get() : nullptr);
    gameMode->SaveState();
}
