/*
 * Boots a session, walks it to the main menu and runs the given garage steps one after another.
 * The steps move the game on through the session's own Step, so the printer hooked to afterStep
 * shows each change as it happens.
 */
#include "app/GarageCommand.hpp"

#include <fmt/format.h>

#include "app/InterfacePrinter.hpp"
#include "content/GarageSteps.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"

// The session is built from options_ because the parameter has been moved from by then, so
// options_ must stay declared before session_.
GarageCommand::GarageCommand(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out), session_(options_.session, out) {}

int GarageCommand::Run() {
    if (!session_.Start()) {
        return 1;
    }
    InterfacePrinter printer(out_);
    session_.afterStep = [&printer] { printer.Print(); };
    if (!session_.ReachMainMenu()) {
        return 1;
    }
    const Player* player = GameController::Instance()->player;
    out_ << fmt::format("busgame: player cash {}, bus {}\n", player->cash, player->selectedBusID);
    GarageSteps steps([this] { session_.Step(); }, out_);
    for (const std::string& step : options_.steps) {
        if (!steps.Run(step)) {
            session_.Stop();
            return 1;
        }
    }
    // The picture needs the running engine, so it is taken before Stop.
    const bool pictured = options_.picture.empty() || steps.TakePicture(options_.picture);
    session_.Stop();
    return pictured ? 0 : 1;
}
