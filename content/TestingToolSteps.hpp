// The runner's steps on the developer overlay: each one taps the overlay's own widgets and prints what changed.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class ScriptedInputSource;
}  // namespace engine

class TestingTool;

/// Steps, as `busgame play --testing-tool` takes them:
///   teleport=GATE          the bus to a gate of the current track ("Refresh Gates", the gate, "Go To Gate")
///   passengers=FROM>TO:N   N riders of a city pair typed into its row (in either order) and "Add Passengers"
///   drop                   "Pay Fares": the riders bound for the current track are paid for
///   clear                  "Clear Passengers"
///   fuel=empty             "Empty Fuel"
///   ads-button             "HUD Float": the driving display's floating advertisement button
///   buildings=off|on       "Buildings" when they are not yet as asked
///   traffic=off|on         "Traffic" when it is not yet as asked
class TestingToolSteps {
public:
    struct Step {
        enum class Kind { Teleport, Passengers, Drop, Clear, FuelEmpty, AdsButton, Buildings, Traffic };
        Kind kind = Kind::Drop;
        std::string text;
        std::string gate;
        std::string from;
        std::string to;
        int count = 0;
        /// buildings and traffic: shown (on) or hidden (off).
        bool on = false;
    };

    /// The step a text names; none, with `error` set, for an unknown or malformed one.
    static std::optional<Step> Parse(std::string_view text, std::string& error);
    /// Reads every step and checks each teleport's gate against the gates of the sample track `track`;
    /// none, with `error` set, at the first that fails.
    static std::optional<std::vector<Step>> ParseAll(const std::vector<std::string>& texts, const std::string& track,
                                                     std::string& error);
    /// The gate ids of a sample track, in the order its scene lists them; empty for an unknown track.
    static std::vector<std::string> GatesOf(const std::string& track);

    /// `stepFrame` runs one frame of the game.
    TestingToolSteps(engine::ScriptedInputSource& keys, std::ostream& out, std::function<void()> stepFrame);

    /// Shows the overlay with the back-quote key, runs the steps in order and hides it again; false
    /// (after a message) at the first step that cannot be done.
    bool RunAll(const std::vector<Step>& steps);
    /// Runs one step on the shown overlay.
    bool Run(const Step& step);

    /// The gameplay scene's overlay, or null.
    static TestingTool* Tool();
    /// The overlay's panels are shown.
    static bool Shown();

private:
    bool PressBackQuote(bool shown);
    /// Taps the overlay's button labelled `label` and lets a frame run; false (after a message) when
    /// it cannot be tapped.
    bool Tap(const std::string& label);
    bool Teleport(const Step& step);
    bool Passengers(const Step& step);
    bool Switch(const Step& step);

    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    std::function<void()> stepFrame_;
};
