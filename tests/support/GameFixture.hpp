// Test fixture of the game flow: a fresh headless engine, captured log lines and a clean game mode.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/InputSource.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Menus.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/RemoteConfigManager.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"

/// A menu page that records its Show and Hide calls and what was set when it was shown.
class RecordingPage : public MenuController {
public:
    void Show() override {
        ++shows;
        frameRateWhenShown = engine::Application::targetFrameRate();
        gameObject().SetActive(true);
    }
    void Hide() override {
        ++hides;
        gameObject().SetActive(false);
    }
    int shows = 0;
    int hides = 0;
    int frameRateWhenShown = 0;
};

/// A small catalogue: buses JB-001 and JB-002; cities A - B - C on a line with passenger
/// amounts A->B 12 and B->C 7.
inline constexpr const char* kTestCatalogue = R"({
  "buses": [ {"id": "JB-001", "model": "One"}, {"id": "JB-002", "model": "Two"} ],
  "cities": [
    {"id": "A", "name": "Alpha", "neighbors": [ {"id": "B", "distance": 10, "enterFrom": "G-01"} ]},
    {"id": "B", "name": "Beta", "neighbors": [ {"id": "A", "distance": 10, "enterFrom": "G-02"},
                                               {"id": "C", "distance": 20, "enterFrom": "G-01"} ]},
    {"id": "C", "name": "Gamma", "neighbors": [ {"id": "B", "distance": 20, "enterFrom": "G-02"} ]}
  ],
  "fares": [
    {"cityID": "A", "neighbors": [ {"cityID": "B", "fare": 5000, "passengerPerRoute": 12} ]},
    {"cityID": "B", "neighbors": [ {"cityID": "A", "fare": 5000, "passengerPerRoute": 12},
                                   {"cityID": "C", "fare": 8000, "passengerPerRoute": 7} ]},
    {"cityID": "C", "neighbors": [ {"cityID": "B", "fare": 8000, "passengerPerRoute": 7} ]}
  ]
})";

/// Registers a menu scene under `name` with what the title flow needs: the game controller object
/// (catalogue from kTestCatalogue, player), the title controller, the menus holder with a
/// "MainMenu" RecordingPage, the loading listener's streaming overlay and the showroom pan.
inline void RegisterTestMenuScene(const std::string& name) {
    engine::SceneManager::RegisterScene(name, [](engine::Scene&) {
        engine::GameObject* object = engine::GameObject::Create("GameController");
        auto* database = object->AddComponent<Database>();
        database->LoadCatalogue(kTestCatalogue);
        auto* player = object->AddComponent<Player>();
        auto* controller = object->AddComponent<GameController>();
        controller->database = database;
        controller->player = player;

        engine::GameObject* menusObject = engine::GameObject::Create("Menus");
        auto* holder = menusObject->AddComponent<MenusHolder>();
        auto* menus = menusObject->AddComponent<Menus>();
        engine::GameObject* listenerObject = engine::GameObject::Create("Loading", &menusObject->transform());
        auto* listener = listenerObject->AddComponent<LoadingListener>();
        engine::GameObject* streamer = engine::GameObject::Create("Streamer", &listenerObject->transform());
        streamer->SetActive(false);
        listener->StreamerLoading = streamer;
        menus->loadingListener = listener;
        engine::GameObject* pageObject = engine::GameObject::Create("MainMenu", &menusObject->transform());
        auto* page = pageObject->AddComponent<RecordingPage>();
        page->MenuId = "MainMenu";
        pageObject->SetActive(false);
        auto model = std::make_shared<MenuModel>();
        model->Id = "MainMenu";
        model->Controller = page;
        holder->Menus.push_back(model);

        engine::GameObject* pan = engine::GameObject::Create("Showroom");
        auto* rotation = pan->AddComponent<CameraPanRotation>();
        auto* title = engine::GameObject::Create("TitleScreen")->AddComponent<TitleScreenController>();
        title->menu = menus;
        title->menuHolder = holder;
        title->rotateGarasi = rotation;
    });
}

/// Each test gets a new engine with an in-memory store (or a file store in a fresh temporary
/// folder), the content root of the build, log lines recorded instead of printed, and the career
/// mode and the game-state history emptied (both live for the whole process).
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit GameFixture(bool fileStore = false) {
        static std::atomic<int> counter{0};
        storage_ = std::filesystem::temp_directory_path() /
                   ("busgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(storage_);
        previousSink_ = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        fileStore_ = fileStore;
        StartEngine(true);
    }

    ~GameFixture() override {
        engine_.reset();
        engine::Log::SetSink(previousSink_);
        std::error_code ignored;
        std::filesystem::remove_all(storage_, ignored);
    }

    /// Replaces the engine by a new one on the same storage folder, as a second run of the game.
    /// The career mode's records in memory are left as they are (a new process would start with
    /// fresh ones); only the stored settings carry over.
    void RestartEngine() {
        engine_.reset();
        StartEngine(false);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_->Frame(kDt);
        }
    }

    /// Steps until `done` holds; false when it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
        }
        return done();
    }

    bool Logged(std::string_view line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    int CountLogged(std::string_view line) const {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }

    /// Loads a menu scene and steps until its title controller has started.
    bool LoadMenuScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        Step();  // a load completes in the next frame; the scene's behaviours start in that frame
        return StepUntil([] {
            auto* controller = GameController::Instance();
            return controller != nullptr && controller->language.has_value() &&
                   TitleScreenController::Instance() != nullptr;
        });
    }

    engine::Engine& Engine() { return *engine_; }
    const std::filesystem::path& StorageFolder() const { return storage_; }
    /// The keys and axes the engine reads.
    engine::ScriptedInputSource& Keys() { return keys_; }

    std::vector<std::string> logLines;

private:
    void StartEngine(bool resetGameMode = true) {
        engine::Engine::Options options;
        options.storageFolder = storage_;
        options.inMemoryStore = !fileStore_;
        options.contentRoot = BUSGAME_CONTENT_DIR;
        options.input = &keys_;
        engine_ = std::make_unique<engine::Engine>(options);
        if (resetGameMode) {
            GameMode::CAREER_MODE->ResetState();
            GameMode::CAREER_MODE->LastPassengerData().passengerDestination.clear();
        }
        GameState::NOT_STARTED->Clear();
        RemoteConfigManager::GameTime = true;
    }

    std::filesystem::path storage_;
    bool fileStore_ = false;
    engine::ScriptedInputSource keys_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Log::Sink previousSink_;
};
