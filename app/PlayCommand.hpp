// The runner's "play" command: boots the game headless and plays through the interface as a player would.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.hpp"
#include "content/RouteChoice.hpp"
#include "content/TestingToolSteps.hpp"

class BusDriver;
class CameraTour;

class FrameOutput;

class CareerDriveSteps;
class DriveInterfaceSteps;

/// `busgame play`: runs the title flow, then taps the main menu's "Career" button; on the route
/// selection it taps "Continue" when the game offers to continue a saved career, else the markers
/// of the source and destination cities on the route map and "Ready"; lets the gameplay scene
/// load and spawn the bus, then its driver drives the bus through the input layer through every
/// track of the route to the destination (or, with --seconds, along the road for that many
/// seconds of frames at 1/60 s), opening the pause menu once and resuming (and with `crane`
/// calling the crane service once), answering every popup the drive opens through its own buttons
/// (see DriveInterfaceSteps and CareerDriveSteps), then leaves the route through the pause menu's exit button
/// and waits until the menu scene is back; with `routes` above 1 it does so again from the main menu
/// of the menu scene visited again, that many times. Every page, popup, overlay, loading-bar step and
/// notification is printed as it opens or changes. During each drive the camera key goes through every
/// camera mode once and then the screenshot key is pressed; the picture is stored below the storage
/// folder in "screenshots" and its path printed.
class CareerDriveSteps;

class PlayCommand {
public:
    struct Options {
        GameSession::Options session;
        float seconds = 10.0f;
        /// Careers played one after another in this process, each from the main menu back to it.
        int routes = 1;
        /// Litres in the tank when the bus spawns; none keeps what the career left.
        std::optional<float> fuel;
        /// WAV file the listener's mix is recorded to while the game plays; none records nothing.
        std::optional<std::filesystem::path> audio;
        /// Pictures: the folder for frames of the main camera (none: no frames), their pace in seconds
        /// of game time, and the screen's size, which screenshots and frames have.
        std::optional<std::filesystem::path> framesDir;
        float every = 1.0f;
        int width = 1280;
        int height = 720;
        /// The cities tapped on the route map (--from, --to); a missing one takes the default.
        std::optional<std::string> from;
        std::optional<std::string> to;
        /// --seconds was given: the drive lasts that long instead of running to the destination.
        bool timedDrive = false;
        /// Calls the crane service once during the drive (F5) and pays for it.
        bool crane = false;
        /// --traffic none|low|medium|high: the traffic density for this run instead of the setting's.
        std::optional<std::string> traffic;
        /// --hour H and --rain none|light|medium|heavy: the route's start hour and weather for this run.
        std::optional<float> hour;
        std::optional<std::string> rain;
        /// --testing-tool STEP...: steps run on the developer overlay on the first track (see TestingToolSteps).
        std::vector<std::string> testingTool;
    };

    PlayCommand(Options options, std::ostream& out);

    /// Runs the command; 0 on success, 1 when a step did not happen in time.
    int Run();

private:
    /// Taps the button labelled `label`, printing the tap; false (after a message) when no such
    /// button can be tapped.
    bool Press(std::string_view label);
    bool StartCareer();
    /// Taps the route's two cities on the map, prints the route and taps Ready.
    bool PickRoute();
    bool Drive();
    /// Drives the route through its tracks to the destination.
    bool DriveRoute(BusDriver& driver, CameraTour& cameras);
    /// The drive ends before its time: a popup gave the route up, or the bus cannot go on.
    bool RouteEnds() const;
    /// Answers the route selection's offer of a saved career: continues it, or, when it was driven
    /// with another bus than the selected one, resets it and picks the route anew.
    bool AnswerCareerOffer();
    /// Runs the --testing-tool steps on the overlay of the track the bus has just arrived on.
    bool RunTestingTool();

    Options options_;
    RouteChoice route_;
    std::vector<TestingToolSteps::Step> testingSteps_;
    std::ostream& out_;
    /// The frame output of this run while it runs, else null.
    FrameOutput* frames_ = nullptr;
    GameSession session_;
    /// The driving interface's steps of the current run; set while Run runs.
    DriveInterfaceSteps* steps_ = nullptr;
    CareerDriveSteps* career_ = nullptr;
};
