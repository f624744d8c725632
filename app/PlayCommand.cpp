#include "app/PlayCommand.hpp"

#include <fmt/format.h>

#include "content/BusDriver.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "app/InterfacePrinter.hpp"
#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
// Generous bound for the steps that complete over a handful of frames.
constexpr int kMaxWaitFrames = 600;
// The route's first load: the loading bar, the track's set-up and the arrival fade.
constexpr int kMaxTrackWaitFrames = 1800;
// Frames the route selection gets to offer a saved career (its popup opens one frame later).
constexpr int kOfferFrames = 5;
// Labels of the buttons the player taps.
constexpr const char* kCareerButton = "Career";
constexpr const char* kReadyButton = "Ready";
// The continue popup's button ("popup_contCareer").
constexpr const char* kContinueButton = "Continue";
// Seconds of driving before the driver presses P and the pause menu opens.
constexpr float kPauseMenuAt = 0.5f;
constexpr float kPauseMenuFor = 1.5f;

bool IsMenuSceneUp() {
    return engine::SceneManager::GetActiveScene().name() == content::kMainScene &&
           TitleScreenController::Instance() != nullptr;
}

bool IsMainMenuUp() { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); }
}  // namespace

PlayCommand::PlayCommand(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out), session_(options_.session, out) {}

bool PlayCommand::Press(std::string_view label) {
    out_ << "busgame: tap [" << label << "]\n";
    if (!InterfaceProbe::Press(label)) {
        out_ << "busgame: no button [" << label << "] to tap\n";
        return false;
    }
    return true;
}

int PlayCommand::Run() {
    if (!session_.Start()) {
        return 1;
    }
    InterfacePrinter printer(out_);
    DriveInterfaceSteps steps(session_.keys(), out_);
    steps.crane = options_.crane;
    steps_ = &steps;
    session_.afterStep = [&printer, &steps] {
        printer.Print();
        steps.Step(GameSession::kFrameTime);
    };
    const bool storedPlayer = engine::StoredSettings::HasKey("cash") && engine::StoredSettings::HasKey("busId");
    out_ << (storedPlayer ? "busgame: stored player record found\n" : "busgame: first start of this storage folder\n");
    if (!session_.ReachMainMenu()) {
        return 1;
    }
    const Player* player = GameController::Instance()->player;
    out_ << fmt::format("busgame: player cash {}, bus {}\n", player->cash, player->selectedBusID);
    for (int route = 1; route <= options_.routes; ++route) {
        if (options_.routes > 1) {
            out_ << fmt::format("busgame: route {} of {}\n", route, options_.routes);
        }
        if (route > 1 && !session_.StepUntil(IsMainMenuUp, kMaxWaitFrames, "the main menu after the route")) {
            return 1;
        }
        steps.NewRoute();
        if (!StartCareer() || !Drive()) {
            return 1;
        }
    }
    session_.Stop();
    return 0;
}

bool PlayCommand::StartCareer() {
    if (!Press(kCareerButton) ||
        !session_.StepUntil([] { return InterfaceProbe::IsOpen("page RouteSelection"); }, kMaxWaitFrames,
                            "the route selection")) {
        return false;
    }
    for (int frame = 0; frame < kOfferFrames && !InterfaceProbe::IsOpen("popup"); ++frame) {
        session_.Step();
    }
    if (!Press(InterfaceProbe::IsOpen("popup") ? kContinueButton : kReadyButton)) {
        return false;
    }
    GameController* controller = GameController::Instance();
    if (!controller->shortestPath->empty()) {
        out_ << fmt::format("busgame: career route {} -> {}, {} tracks\n", controller->shortestPath->front(),
                            controller->shortestPath->back(), controller->playerTracks->size());
    }
    if (!session_.StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); },
                            kMaxWaitFrames, "the gameplay scene and the bus")) {
        return false;
    }
    // A route that builds no tracks never arrives anywhere: the run fails here instead of driving.
    if (!session_.StepUntil(
            [] {
                const auto& route = GameController::Instance()->sceneController;
                return route && route->StartDetectPos() && route->CurrentScene() != nullptr;
            },
            kMaxTrackWaitFrames, "the route's track")) {
        return false;
    }
    out_ << "busgame: arrived on track " << GameController::Instance()->sceneController->CurrentScene()->Name()
         << '\n';
    return true;
}

bool PlayCommand::Drive() {
    out_ << "busgame: bus spawned, driving " << options_.seconds << " s\n";
    // Counted in frames: game time stands still while the game is paused or offline.
    const int frames = static_cast<int>(options_.seconds / GameSession::kFrameTime + 0.5f);
    BusDriver driver(session_.keys(), out_);
    driver.SetStartFuel(options_.fuel);
    // The pause menu is opened once early in the drive, so that the shortest drive sees it too.
    driver.pauseAt = kPauseMenuAt;
    driver.pauseFor = kPauseMenuFor;
    DriveInterfaceSteps& steps = *steps_;
    for (int frame = 0; frame < frames; ++frame) {
        session_.Step();
        driver.Step(GameSession::kFrameTime);
    }
    driver.BrakeToStop();
    for (int frame = 0; frame < kMaxWaitFrames && !driver.Finished(); ++frame) {
        session_.Step();
        driver.Step(GameSession::kFrameTime);
    }
    if (options_.crane && !steps.CraneDone()) {
        out_ << "busgame: the crane service was not completed\n";
        return false;
    }
    if (!steps.LeaveRoute()) {
        out_ << "busgame: the pause menu offers no way to leave the route\n";
        return false;
    }
    if (!session_.StepUntil(IsMenuSceneUp, kMaxWaitFrames, "the menu scene after the route")) {
        return false;
    }
    session_.Step();
    out_ << "busgame: back in the menu scene\n";
    return true;
}
