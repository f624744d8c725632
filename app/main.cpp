// busgame: the command-line runner of the bus game.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/PlayCommand.hpp"

int main(int argc, char** argv) {
    CLI::App app{"busgame: a bus driving game, run headless"};
    app.require_subcommand(1);

    PlayCommand::Options options;
    std::string dataDir;
    std::uint32_t seed = 0;
    CLI::App* play = app.add_subcommand("play", "Boot the game, run the title flow and drive one career route");
    play->add_option("--data-dir", dataDir, "Storage folder (default $XDG_DATA_HOME/busgame)");
    CLI::Option* seedOption = play->add_option("--seed", seed, "Seed of the random generator");
    play->add_option("--seconds", options.seconds, "Seconds of game time to drive (default 10)")
        ->check(CLI::NonNegativeNumber);
    play->add_flag("--realtime", options.realtime, "Pace frames to the wall clock");

    CLI11_PARSE(app, argc, argv);

    options.dataDir = dataDir;
    if (*seedOption) {
        options.seed = seed;
    }
    return PlayCommand(options, std::cout).Run();
}
