#include "app/PlayCommand.hpp"

#include <fmt/format.h>

#include <iostream>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "app/AudioOutput.hpp"
#include "app/CameraTour.hpp"
#include "app/FrameOutput.hpp"
#include "content/DriveInterfaceSteps.hpp"
#include "app/InterfacePrinter.hpp"
#include "app/ScreenshotWriter.hpp"
#include "engine/core/Screen.hpp"
#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/RouteDrive.hpp"
#include "content/SkyRunOptions.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
// Generous bound for the steps that complete over a handful of frames.
constexpr int kMaxWaitFrames = 600;
// The route's first load: the loading bar, the track's set-up and the arrival fade.
constexpr int kMaxTrackWaitFrames = 1800;
// Bound of a drive to the destination: a few minutes of game time per track of the sample world.
constexpr int kMaxRouteFrames = 60 * 60 * 10;
// Frames the route selection gets to offer a saved career (its popup opens one frame later).
constexpr int kOfferFrames = 5;
// Frames recorded after the bus has stopped: 2 s.
constexpr int kAudioTailFrames = 120;
// Labels of the buttons the player taps.
constexpr const char* kCareerButton = "Career";
constexpr const char* kReadyButton = "Ready";
// The continue popup's button ("popup_contCareer").
constexpr const char* kContinueButton = "Continue";
// Language keys of the offer to reset a career driven with another bus, its confirmation and their buttons.
constexpr const char* kResetCareerMessage = "popup_mod_vehicle_reset_career";
constexpr const char* kResetConfirmMessage = "popup_resethistory";
constexpr const char* kOkButton = "popup_ok";
constexpr const char* kYesButton = "popup_yes";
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
    if (label.empty() || !InterfaceProbe::Press(label)) {
        out_ << "busgame: no button [" << label << "] to tap\n";
        return false;
    }
    return true;
}

int PlayCommand::Run() {
    // Checked before the engine opens the storage folder.
    const RouteChoice::Result pick = RouteChoice::ResolveFromCatalogue(options_.from, options_.to);
    if (!pick.choice) {
        out_ << "busgame: " << pick.error << '\n';
        return 1;
    }
    route_ = *pick.choice;
    std::string stepError;
    const auto parsedSteps = TestingToolSteps::ParseAll(options_.testingTool, route_.from, stepError);
    if (!parsedSteps) {
        out_ << "busgame: " << stepError << '\n';
        return 1;
    }
    testingSteps_ = *parsedSteps;
    if (!session_.Start()) {
        return 1;
    }
    std::optional<AudioOutput> audio;
    if (options_.audio && !audio.emplace(*options_.audio).Start(std::cerr)) {
        return 1;
    }
    engine::Screen::SetResolution(options_.width, options_.height, false);
    const std::filesystem::path dataDir =
        options_.session.dataDir.empty() ? GameSession::DefaultDataDir() : options_.session.dataDir;
    ScreenshotWriter screenshots(dataDir / "screenshots", out_);
    std::optional<FrameOutput> frames;
    if (options_.framesDir) {
        frames.emplace(*options_.framesDir, options_.every, out_);
        if (!frames->Open()) {
            return 1;
        }
    }
    frames_ = frames ? &*frames : nullptr;
    InterfacePrinter printer(out_);
    DriveInterfaceSteps steps(session_.keys(), out_);
    steps.crane = options_.crane;
    steps.popups().adsReady = options_.session.adsReady;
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
        if (!StartCareer() || (route == 1 && !RunTestingTool()) || !Drive()) {
            return 1;
        }
    }
    if (audio && !audio->Finish(out_, std::cerr)) {
        return 1;
    }
    if (frames) {
        out_ << fmt::format("busgame: wrote {} frames to {}\n", frames->written(), frames->folder().string());
    }
    frames_ = nullptr;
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
    if (InterfaceProbe::IsOpen("popup") ? !AnswerCareerOffer() : !PickRoute()) {
        return false;
    }
    GameController* controller = GameController::Instance();
    if (!controller->shortestPath->empty()) {
        out_ << fmt::format("busgame: career route {} -> {}, {} tracks\n", controller->shortestPath->front(),
                            controller->shortestPath->back(), controller->playerTracks->size());
    }
    if (!session_.StepUntil(
            [this] {
                // The density is set before the first track's traffic starts, as the settings would.
                TrafficDriveSteps::ApplyDensity(options_.traffic);
                return static_cast<bool>(GameController::Instance()->playerBus);
            },
                            kMaxWaitFrames, "the gameplay scene and the bus")) {
        return false;
    }
    SkyRunOptions::Apply(options_.hour, options_.rain);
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

bool PlayCommand::RunTestingTool() {
    if (testingSteps_.empty()) {
        return true;
    }
    TestingToolSteps tool(session_.keys(), out_, [this] { session_.Step(); });
    return tool.RunAll(testingSteps_);
}

bool PlayCommand::AnswerCareerOffer() {
    if (!InterfaceProbe::PopupShows(kResetCareerMessage)) {
        return Press(kContinueButton);
    }
    // Driven with another bus: a player who has switched buses gives the old career up.
    out_ << fmt::format("busgame: the saved career was driven with {}, the selected bus is {}: resetting it\n",
                        GameMode::CAREER_MODE->LastState().vehicleId,
                        GameController::Instance()->player->selectedBusID);
    if (!Press(InterfaceProbe::PopupButton(kOkButton)) ||
        !session_.StepUntil([] { return InterfaceProbe::PopupShows(kResetConfirmMessage); }, kMaxWaitFrames,
                            "the confirmation of the reset") ||
        !Press(InterfaceProbe::PopupButton(kYesButton)) ||
        !session_.StepUntil([] { return !InterfaceProbe::IsOpen("popup"); }, kMaxWaitFrames, "the reset")) {
        return false;
    }
    out_ << "busgame: the saved career was reset\n";
    return PickRoute();
}

bool PlayCommand::PickRoute() {
    out_ << fmt::format("busgame: route from {} to {}\n", route_.from, route_.to);
    for (const std::string& city : {route_.from, route_.to}) {
        if (!Press(city)) {
            return false;
        }
        session_.Step();
    }
    if (const MapMenu* map = RouteChoice::OpenMap()) {
        RouteChoice::Print(*map, out_);
    }
    return Press(kReadyButton);
}

bool PlayCommand::DriveRoute(BusDriver& driver, CameraTour& cameras) {
    out_ << "busgame: bus spawned, driving the route to its destination\n";
    RouteDrive route(driver, out_);
    for (int frame = 0; frame < kMaxRouteFrames && !route.Arrived() && !RouteEnds(); ++frame) {
        session_.Step();
        route.Step();
        career_->Step();
        driver.Step(GameSession::kFrameTime);
        cameras.Step(GameSession::kFrameTime);
        if (frames_ != nullptr) frames_->Step();
    }
    if (RouteEnds()) {
        return true;
    }
    if (!route.Arrived()) {
        out_ << "busgame: the bus did not reach the destination in time\n";
        return false;
    }
    out_ << fmt::format("busgame: arrived at the destination after {} tracks\n", route.TracksVisited());
    // The career table is confirmed once the bus stands at the destination; that ends the route.
    PassengerDriveSteps& passengers = career_->passengers();
    for (int frame = 0; frame < kMaxWaitFrames && passengers.TableShown() && !passengers.CareerCompleted(); ++frame) {
        session_.Step();
        career_->Step();
        driver.Step(GameSession::kFrameTime);
    }
    return true;
}

bool PlayCommand::RouteEnds() const {
    return (steps_ != nullptr && steps_->popups().RouteLeft()) || (career_ != nullptr && !career_->CannotGoOn().empty());
}

bool PlayCommand::Drive() {
    BusDriver driver(session_.keys(), out_);
    driver.SetStartFuel(options_.fuel);
    CameraTour cameras(session_.keys(), out_);
    // The pause menu is opened once early in the drive, so that the shortest drive sees it too.
    driver.pauseAt = kPauseMenuAt;
    driver.pauseFor = kPauseMenuFor;
    DriveInterfaceSteps& steps = *steps_;
    CareerDriveSteps career(driver, out_, options_.session.adsReady);
    career_ = &career;
    if (!options_.timedDrive && !DriveRoute(driver, cameras)) {
        return false;
    }
    // Counted in frames: game time stands still while the game is paused or offline.
    const int frames = options_.timedDrive ? static_cast<int>(options_.seconds / GameSession::kFrameTime + 0.5f) : 0;
    if (options_.timedDrive) {
        out_ << "busgame: bus spawned, driving " << options_.seconds << " s\n";
    }
    // A timed drive follows the route too, so that the career it leaves saved is the route's.
    RouteDrive timedRoute(driver, out_);
    for (int frame = 0; frame < frames && !RouteEnds(); ++frame) {
        session_.Step();
        timedRoute.Step();
        career.Step();
        driver.Step(GameSession::kFrameTime);
        cameras.Step(GameSession::kFrameTime);
        if (frames_ != nullptr) frames_->Step();
    }
    // A route given up from a popup took the bus with it; there is nothing left to park.
    if (!steps.popups().RouteLeft()) driver.BrakeToStop();
    for (int frame = 0; frame < kMaxWaitFrames && !driver.Finished() && !steps.popups().RouteLeft(); ++frame) {
        session_.Step();
        driver.Step(GameSession::kFrameTime);
        cameras.Step(GameSession::kFrameTime);
    }
    // A stop under way when the time is up (a pump, a gate, passengers boarding) is seen through first.
    for (int frame = 0; frame < kMaxTrackWaitFrames && career.Busy() && !RouteEnds(); ++frame) {
        session_.Step();
        career.Step();
    }
    driver.traffic().PrintSummary();
    if (!career.passengers().CareerCompleted()) {
        PassengerDriveSteps::PrintPassengers(out_, "end");
        PassengerDriveSteps::PrintSavedPassengers(out_);
    }
    // A recording goes on for a moment, so that it has the engine's stop in it.
    for (int frame = 0; options_.audio && frame < kAudioTailFrames; ++frame) {
        session_.Step();
    }
    out_ << fmt::format("busgame: {} gate payments, {} fuel stops\n", career.TollsPaid(), career.FuelStops());
    out_ << fmt::format("busgame: {} passengers boarded, {} got off, {} income popups\n", career.passengers().Boarded(),
                        career.passengers().Dropped(), career.passengers().IncomePopups());
    const bool completed = career.passengers().CareerCompleted();
    const std::string stuck = career.CannotGoOn();
    career_ = nullptr;
    if (options_.crane && !steps.CraneDone() && !steps.CraneRefused()) {
        out_ << "busgame: the crane service was not completed\n";
        return false;
    }
    if (!stuck.empty()) {
        out_ << "busgame: the bus cannot go on (" << stuck << "), leaving the route\n";
    }
    if (completed) {
        out_ << "busgame: the career is complete\n";
    } else if (steps.popups().RouteLeft()) {
        out_ << "busgame: the route was given up from the game-over popup\n";
    } else if (!steps.LeaveRoute()) {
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
