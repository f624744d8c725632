// A headless run of the game for the runner's commands: storage folder, engine, content and service answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputSource.hpp"

namespace engine {
class Engine;
}

/// Boots the engine on a storage folder with the sample content and the service answers the
/// flags ask for, and steps it at a fixed 1/60 s. One session at a time.
class GameSession {
public:
    struct Options {
        /// The storage folder; empty means the platform default.
        std::filesystem::path dataDir;
        std::optional<std::uint32_t> seed;
        /// Pace frames to the wall clock.
        bool realtime = false;
        /// Seconds at the start of the run without a network connection.
        float noNetworkSeconds = 0.0f;
        /// Whether advertisements fill.
        bool adsReady = true;
        /// Remote-configuration values as "KEY=VALUE".
        std::vector<std::string> remoteValues;
    };

    static constexpr float kFrameTime = 1.0f / 60.0f;

    GameSession(Options options, std::ostream& out);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Creates the storage folder and the engine and registers the content; false (after a
    /// message saying why) when the folder or the stored settings in it cannot be opened, or a
    /// remote value is malformed.
    bool Start();
    /// Loads the menu scene and steps until the title flow has opened the main menu and the
    /// loading bar is done.
    bool ReachMainMenu();

    void Step();
    /// Steps frames until `done` holds, at most `maxFrames`; false (after printing what was
    /// awaited) when it never held. `afterStep` runs after every frame.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what);
    /// Runs after every frame (the runner's printer); may be empty.
    std::function<void()> afterStep;

    engine::Engine& Engine() { return *engine_; }
    /// The keys and axes the engine reads: the runner's driver presses them.
    engine::ScriptedInputSource& keys() { return *keys_; }
    /// Destroys the engine (its objects first), which writes the stored settings.
    void Stop();

    /// `$XDG_DATA_HOME/busgame`, else `$HOME/.local/share/busgame`, else "./busgame-data".
    static std::filesystem::path DefaultDataDir();

private:
    bool ApplyServiceScript();

    Options options_;
    std::ostream& out_;
    std::unique_ptr<engine::ScriptedInputSource> keys_ = std::make_unique<engine::ScriptedInputSource>();
    std::unique_ptr<engine::Engine> engine_;
};
