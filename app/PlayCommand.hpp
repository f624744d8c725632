// The runner's "play" command: boots the game headless and plays through the interface as a player would.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

#include "app/GameSession.hpp"

class DriveInterfaceSteps;

/// `busgame play`: runs the title flow, then taps the main menu's "Career" button; on the route
/// selection it taps "Continue" when the game offers to continue a saved career, else "Ready";
/// lets the gameplay scene load and spawn the bus, then its driver drives the bus along the road
/// through the input layer for `seconds` of frames at 1/60 s, opening the pause menu once and
/// resuming (and with `crane` calling the crane service once), then leaves the route through the
/// pause menu's exit button and waits until the menu scene is back; with `routes` above 1 it does so again from the main menu
/// of the menu scene visited again, that many times. Every page, popup, overlay, loading-bar step and
/// notification is printed as it opens or changes.
class PlayCommand {
public:
    struct Options {
        GameSession::Options session;
        float seconds = 10.0f;
        /// Careers played one after another in this process, each from the main menu back to it.
        int routes = 1;
        /// Litres in the tank when the bus spawns; none keeps what the career left.
        std::optional<float> fuel;
        /// Calls the crane service once during the drive (F5) and pays for it.
        bool crane = false;
    };

    PlayCommand(Options options, std::ostream& out);

    /// Runs the command; 0 on success, 1 when a step did not happen in time.
    int Run();

private:
    /// Taps the button labelled `label`, printing the tap; false (after a message) when no such
    /// button can be tapped.
    bool Press(std::string_view label);
    bool StartCareer();
    bool Drive();

    Options options_;
    std::ostream& out_;
    GameSession session_;
    /// The driving interface's steps of the current run; set while Run runs.
    DriveInterfaceSteps* steps_ = nullptr;
};
