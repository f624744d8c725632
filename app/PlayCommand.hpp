// The runner's "play" command: boots the game headless and drives the start-up flow and one career route.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

/// `busgame play`: boots the engine with the storage folder, loads "Main", runs the title flow,
/// starts a career route between two neighbouring catalogue cities as the main menu and the
/// route selection would, lets the gameplay scene load and spawn the bus, runs `seconds` of game
/// time at a fixed step of 1/60 s, leaves the route and steps until the menu scene is back.
class PlayCommand {
public:
    struct Options {
        /// The storage folder; empty means the platform default.
        std::filesystem::path dataDir;
        std::optional<std::uint32_t> seed;
        float seconds = 10.0f;
        /// Pace frames to the wall clock.
        bool realtime = false;
    };

    PlayCommand(Options options, std::ostream& out);
    ~PlayCommand();

    /// Runs the command; 0 on success, 1 when a step did not happen in time.
    int Run();

    /// `$XDG_DATA_HOME/busgame`, else `$HOME/.local/share/busgame`, else "./busgame-data".
    static std::filesystem::path DefaultDataDir();

private:
    /// Steps frames until `done` holds, at most `maxFrames`; false (after printing what was
    /// awaited) when it never held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what);
    void Step();
    bool StartCareer();

    Options options_;
    std::ostream& out_;
    std::unique_ptr<engine::Engine> engine_;
};
