#include "app/PlayCommand.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "app/EventPrinter.hpp"
#include "content/RouteChoice.hpp"
#include "content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/route/GameMode.hpp"

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
// Generous bounds for the steps that complete over a handful of frames.
constexpr int kMaxWaitFrames = 600;

bool IsMenuSceneUp() {
    const engine::Scene& active = engine::SceneManager::GetActiveScene();
    return active.name() == content::kMainScene && TitleScreenController::Instance() != nullptr;
}
}  // namespace

PlayCommand::PlayCommand(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {}

PlayCommand::~PlayCommand() = default;

std::filesystem::path PlayCommand::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "busgame";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "busgame";
    }
    return std::filesystem::path("busgame-data");
}

void PlayCommand::Step() {
    const auto started = std::chrono::steady_clock::now();
    engine_->Frame(kFrameTime);
    if (options_.realtime) {
        std::this_thread::sleep_until(started + std::chrono::duration<float>(kFrameTime));
    }
}

bool PlayCommand::StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        Step();
    }
    if (done()) {
        return true;
    }
    out_ << "busgame: gave up waiting for " << what << '\n';
    return false;
}

int PlayCommand::Run() {
    const std::filesystem::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        out_ << "busgame: cannot create the storage folder " << dataDir << ": " << error.message() << '\n';
        return 1;
    }
    engine::Engine::Options engineOptions;
    engineOptions.storageFolder = dataDir;
    engineOptions.contentRoot = content::ResourceRoot();
    engineOptions.fixedDeltaTime = 0.02f;
    if (options_.seed) {
        engineOptions.randomSeed = *options_.seed;
    }
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    content::RegisterAll();
    EventPrinter printer(out_);
    out_ << "busgame: storage folder " << dataDir.string() << '\n';
    const bool storedPlayer = engine::StoredSettings::HasKey("cash") && engine::StoredSettings::HasKey("busId");
    out_ << (storedPlayer ? "busgame: stored player record found\n" : "busgame: first start of this storage folder\n");

    engine::SceneManager::LoadScene(content::kMainScene);
    if (!StepUntil([] { return IsMenuSceneUp() && GameController::Instance()->firstLoginExecuted; },
                   kMaxWaitFrames, "the menu scene")) {
        return 1;
    }
    out_ << fmt::format("busgame: player cash {}, bus {}\n", GameController::Instance()->player->cash,
                        GameController::Instance()->player->selectedBusID);
    if (!StartCareer()) {
        return 1;
    }
    if (!StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); }, kMaxWaitFrames,
                   "the gameplay scene and the bus")) {
        return 1;
    }
    out_ << "busgame: bus spawned, driving " << options_.seconds << " s\n";
    const float until = engine::Time::time() + options_.seconds;
    while (engine::Time::time() < until) {
        Step();
    }
    GameController::Instance()->EndGame(content::kMainScene);
    if (!StepUntil(IsMenuSceneUp, kMaxWaitFrames, "the menu scene after the route")) {
        return 1;
    }
    Step();
    out_ << "busgame: back in the menu scene\n";
    engine_.reset();
    return 0;
}

bool PlayCommand::StartCareer() {
    GameController* controller = GameController::Instance();
    // What the main menu does when it first opens, then its career button, then the route selection.
    LoadBusModel::ReloadCurrentSelectedBus();
    controller->gameMode = GameMode::CAREER_MODE;
    GameMode::CAREER_MODE->LoadGameplayState();
    const auto& saved = GameMode::CAREER_MODE->LastRoute();
    if (saved.trackIndex != JsonDatabase::GameplayData::EMPTY_INT) {
        out_ << fmt::format("busgame: saved career route {} -> {} at track {}{}\n", saved.sourceCity,
                            saved.destinationCity, saved.trackIndex,
                            GameMode::CAREER_MODE->IsFinished() ? " (nothing to continue)" : "");
    }
    const RouteChoice route = RouteChoice::FirstNeighbours(*controller->database);
    if (route.shortestPath.empty()) {
        out_ << "busgame: the catalogue has no two neighbouring cities\n";
        return false;
    }
    *controller->shortestPath = route.shortestPath;
    *controller->playerTracks = route.playerTracks;
    *controller->minimapIDs = route.minimapIDs;
    out_ << fmt::format("busgame: career route {} -> {}, {} tracks\n", route.shortestPath.front(),
                        route.shortestPath.back(), route.playerTracks.size());
    GameMode::CAREER_MODE->StartGame(
        false, [this] { out_ << "busgame: career started\n"; }, [] {});
    return true;
}
