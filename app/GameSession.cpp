/*
 * Boots the engine for a command-line run and moves it on one fixed frame at a time. Start
 * prepares the storage folder, the engine, the service answers and the content in that order, and
 * stops at the first failure. ReachMainMenu and the commands then wait through StepUntil, which
 * calls Step, so afterStep sees every frame. Stop takes the engine down, and the destructor calls
 * it too.
 */
#include "app/GameSession.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TitleScreenController.hpp"

namespace {
// Generous bound for the title flow: the loading bar climbs in steps of real time.
constexpr int kMaxTitleFrames = 1800;
}  // namespace

GameSession::GameSession(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// A command may have called Stop already; the second call finds no engine and only resets the
// service script again.
GameSession::~GameSession() { Stop(); }

std::filesystem::path GameSession::DefaultDataDir() {
    // A variable that is set but empty counts as missing, so the search moves on to HOME and then
    // to a folder relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "busgame";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "busgame";
    }
    return std::filesystem::path("busgame-data");
}

bool GameSession::Start() {
    const std::filesystem::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    // Whether the folder exists decides here, not the error code, which only adds the reason to
    // the message.
    if (!std::filesystem::is_directory(dataDir)) {
        out_ << "busgame: cannot open the stored settings in " << dataDir.string() << ": "
             << (std::filesystem::exists(dataDir) ? "it is not a folder"
                                                  : "the folder cannot be made (" + error.message() + ")")
             << "; stopping\n";
        return false;
    }
    engine::Engine::Options engineOptions;
    engineOptions.storageFolder = dataDir;
    engineOptions.contentRoot = content::ResourceRoot();
    engineOptions.fixedDeltaTime = 0.02f;
    // The engine gets a plain pointer to the key source. keys_ is declared before engine_ and so
    // is destroyed after it, which keeps the pointer valid for the engine's whole life.
    engineOptions.input = keys_.get();
    if (options_.seed) {
        engineOptions.randomSeed = *options_.seed;
    }
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    if (!engine_->settings().IsPersistent()) {
        // Playing on would show a first start over the player's real record and save nothing.
        out_ << "busgame: cannot open the stored settings in " << dataDir.string() << ": "
             << engine_->settings().OpenFailure() << "; stopping\n";
        return false;
    }
    if (!ApplyServiceScript()) {
        return false;
    }
    content::RegisterAll();
    out_ << "busgame: storage folder " << dataDir.string() << '\n';
    return true;
}

bool GameSession::ApplyServiceScript() {
    // Answers left by an earlier session are cleared first, so only this run's options apply.
    engine::ServiceScript::ResetAll();
    engine::ServiceScript& script = engine::ServiceScript::Current();
    script.networkAbsentSeconds = options_.noNetworkSeconds;
    script.SetAdsAvailable(options_.adsReady);
    for (const std::string& value : options_.remoteValues) {
        // The first malformed value fails the whole start, though the values before it have
        // already been applied.
        if (!script.ApplyRemoteArgument(value)) {
            out_ << "busgame: --remote expects KEY=VALUE, got \"" << value << "\"\n";
            return false;
        }
    }
    return true;
}

bool GameSession::ReachMainMenu() {
    engine::SceneManager::LoadScene(content::kMainScene);
    // The controller is tested for null before its fields are read, because it may not exist in
    // the first frames after the load. The limit of 1800 frames is 30 s of game time at 1/60 s
    // each.
    return StepUntil(
        [] {
            const GameController* controller = GameController::Instance();
            return controller != nullptr && controller->firstLoginExecuted && TitleScreenController::Instance() &&
                   InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading();
        },
        kMaxTitleFrames, "the main menu");
}

void GameSession::Step() {
    const auto started = std::chrono::steady_clock::now();
    engine_->Frame(kFrameTime);
    if (afterStep) {
        afterStep();
    }
    if (options_.realtime) {
        std::this_thread::sleep_until(started + std::chrono::duration<float>(kFrameTime));
    }
}

bool GameSession::StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // The test comes before the step, so a condition that already holds costs no frame.
        if (done()) {
            return true;
        }
        Step();
    }
    // The last step of the loop may have met the condition, so it is tested once more before
    // giving up.
    if (done()) {
        return true;
    }
    out_ << "busgame: gave up waiting for " << what << '\n';
    return false;
}

void GameSession::Stop() {
    engine_.reset();
    engine::ServiceScript::ResetAll();
}
