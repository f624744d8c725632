// The runner's "garage" command: boots the game headless and steps through the shop and garage pages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.hpp"

/// `busgame garage SCRIPT...`: runs the title flow to the main menu, then each step in order (see
/// content/GarageSteps), printing every page and popup as it opens or changes and the money after
/// each step. The first failing step ends the run with status 1; what it had not saved stays unsaved.
class GarageCommand {
public:
    struct Options {
        GameSession::Options session;
        std::vector<std::string> steps;
        /// Where to write the preview bus as the garage camera shows it after the steps; empty: nowhere.
        std::string picture;
    };

    GarageCommand(Options options, std::ostream& out);

    /// 0 when every step ran, 1 otherwise.
    int Run();

private:
    Options options_;
    std::ostream& out_;
    GameSession session_;
};
