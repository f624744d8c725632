// The single persistent controller: what the whole game shares, the gameplay scene's preparation and the route's end.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/UIController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/MapMenu.hpp"

class Database;
class Player;
class GameState;
class GameMode;
class PlayerTextureCache;
class PlayerAudio;

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

/// The one controller that lives for the whole process.
///
/// It is created with the first scene that carries it and marks its object to survive every later
/// scene load; a copy brought by a later load destroys its own object at the end of that frame.
/// `database` and `player` are components of the controller's own object, so they live as long as
/// it does. The references to the gameplay objects are weak: they read as absent once the gameplay
/// scene is gone.
class GameController : public engine::Behaviour {
public:
    Database* database = nullptr;
    bool firstLoginExecuted = false;
    bool showFullScreenLoading = false;
    float speedMarkup = 1.3f;
    /// The language table; none until the first LoadLanguage.
    std::optional<std::map<std::string, std::string>> language;
    Player* player = nullptr;

private:
    GameState* gameState_ = nullptr;
    std::unique_ptr<PlayerTextureCache> textureCache_;
    std::shared_ptr<engine::Texture2D> currentActiveTexture_;
    std::unique_ptr<PlayerAudio> playerAudio_;

public:
    /// The game mode chosen in the main menu; none before that. Points at a mode that lives for the run.
    GameMode* gameMode = nullptr;
    /// Resource paths of the in-drive interface and day/night templates instantiated for each route.
    std::string uiControllerTemplate;
    std::string todControllerTemplate;
    bool checkState = false;
    bool clearData = false;

private:
    bool isEndingGame_ = false;

public:
    bool isPlayerInCounty = false;
    engine::Ref<engine::GameObject> playerBus;
    engine::Ref<engine::GameObject> playerSpawner;
    engine::Ref<UIController> uiController;
    engine::Ref<DayNightController> todController;
    /// City ids of the chosen route in driving order; the list object is shared with the route map.
    std::shared_ptr<std::vector<std::string>> shortestPath = std::make_shared<std::vector<std::string>>();
    /// Tracks of the chosen route; the records are shared and compared by identity.
    std::shared_ptr<std::vector<std::shared_ptr<MapMenu::MapTrack>>> playerTracks =
        std::make_shared<std::vector<std::shared_ptr<MapMenu::MapTrack>>>();
    std::shared_ptr<std::vector<std::string>> minimapIDs = std::make_shared<std::vector<std::string>>();
    engine::Ref<RouteSceneController> sceneController;
    engine::Ref<PassengerController> passengerController;
    /// Flipped by the developer overlay; nothing reads it.
    bool testRefresh = true;

    GameController();
    ~GameController() override;

    /// The single controller, or null when none has been loaded (or it was destroyed).
    static GameController* Instance();

    /// The current shared game state; null before the first state is set.
    GameState* GetGameState() const { return gameState_; }
    /// Stores `state` and calls its Enter, unless it already is the current state.
    void SetGameState(GameState* state);

    /// The livery texture cache, created on first use and kept for the run.
    PlayerTextureCache& TextureCache();
    /// The horn clips, created on first use and kept for the run.
    PlayerAudio& GetPlayerAudio();
    const std::shared_ptr<engine::Texture2D>& CurrentActiveTexture() const { return currentActiveTexture_; }
    void SetCurrentActiveTexture(std::shared_ptr<engine::Texture2D> texture) {
        currentActiveTexture_ = std::move(texture);
    }

    /// Scene-loaded handler for the gameplay scene; it unregisters itself on its first call.
    void PrepareGamev2(engine::Scene& scene, engine::LoadSceneMode mode);
    /// Spawns the selected bus under the scene's "Spawner"; called by PrepareGamev2.
    void SpawnPlayer();
    /// Records the route's state in the game mode's memory and loads the menu scene at once.
    void EndGame(const std::string& menuSceneName);
    /// Destroys every child of obj (only those active in the hierarchy unless destroyInactive).
    static void ClearChildren(engine::GameObject* obj, bool destroyInactive);
    /// Destroys and forgets the gameplay objects and empties the route's track and minimap lists.
    void ClearGameResidue();
    /// Catalogue bus ids in catalogue order; with `purchased`, only the ids it contains.
    static std::vector<std::string> GetAllBuses(const std::vector<std::string>* purchased = nullptr);

    /// Runs a timed sequence on the persistent controller so that it outlives the caller's scene.
    engine::RoutineHandle StartChildRoutine(engine::Routine sequence);
    void StopChildRoutine(engine::RoutineHandle handle);
    /// Stops the sequence started here whose coroutine is `sequence` (`Routine::coroutine()`, taken
    /// before the start); nothing when it has ended or was started elsewhere.
    void StopChildRoutine(engine::Routine::Handle sequence);

    /// Fills the language table from "Lang/<language>", falling back to "Lang/English".
    void LoadLanguage(const std::string& language);
    /// The text of key, key itself when the table lacks it, none before the first LoadLanguage.
    std::optional<std::string> GetLanguage(const std::string& key) const;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void LogStateStack() const;
};
