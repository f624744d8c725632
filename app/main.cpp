// busgame: the command-line runner of the bus game.
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/CaptureMinimapCommand.hpp"
#include "app/GarageCommand.hpp"
#include "app/PlayCommand.hpp"
#include "app/SettingsCommand.hpp"
#include "content/SkyRunOptions.hpp"

namespace {
/// A flag that takes a finite number from 0 to max, the largest value its use can hold. CLI11's own
/// checks let NaN through and leave out of range values to a later conversion.
CLI::Validator NumberUpTo(double max) {
    // The lambda accepts a text by returning an empty string and refuses it by returning the
    // message to show, which is CLI11's convention. It captures max by value because the validator
    // is used after this call has returned.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use, so stop must reach the end:
            // "1.5s" stops at the "s" and is refused. The isfinite test is needed because "nan"
            // and "inf" parse without an error.
            if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
                return "expects a finite number, got \"" + text + "\"";
            }
            if (value < 0.0 || value > max) {
                return fmt::format("expects a number from 0 to {}, got {}", max, text);
            }
            return {};
        },
        "NUMBER");
}

/// The screen's size as WIDTHxHEIGHT, each side from 16 to 8192 pixels (what the drawing can hold).
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;
CLI::Validator ScreenSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // main() splits the accepted text at the first "x" again and converts both halves with
            // no check of its own, so whatever passes here must split the same way there.
            const auto cross = text.find('x');
            int side[2] = {0, 0};
            // "1280x720" gives "1280" and "720". Without an "x" the first part is the whole text
            // and the second is empty, which the loop refuses; "12x34x56" leaves "34x56", where
            // the parse stops early.
            const std::string parts[2] = {text.substr(0, cross), cross == std::string::npos ? "" : text.substr(cross + 1)};
            for (int i = 0; i < 2; ++i) {
                const char* end = parts[i].data() + parts[i].size();
                const auto [stop, error] = std::from_chars(parts[i].data(), end, side[i]);
                if (parts[i].empty() || error != std::errc() || stop != end) {
                    return "expects WIDTHxHEIGHT in pixels, got \"" + text + "\"";
                }
                // Both bounds are included, so 8192x16 passes and 8192x15 does not. A side too
                // large for an int never gets here, since from_chars reports it as an error above.
                if (side[i] < kMinSide || side[i] > kMaxSide) {
                    return fmt::format("expects each side from {} to {} pixels, got {}", kMinSide, kMaxSide, text);
                }
            }
            return {};
        },
        "WxH");
}

/// A pace in seconds: a finite number above 0.
CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // Accepted values run from just above 0 to a million inclusive. NaN has to be caught
            // by isfinite, because both comparisons are false for it.
            if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0 ||
                value > 1e6) {
                return "expects a number of seconds above 0, got \"" + text + "\"";
            }
            return {};
        },
        "SECONDS");
}

// Kept as a double so that a text is compared with the limit before it is narrowed to a float such
// as playFuel.
constexpr double kLargestFloat = std::numeric_limits<float>::max();
// Driving time is counted in frames of an int, with room for the float arithmetic that counts them.
const double kLongestDrive =
    std::floor(std::numeric_limits<int>::max() / 2 * static_cast<double>(GameSession::kFrameTime));

/// Flags both commands share: the storage folder, the seed and the services' answers. The folder
/// and the seed are held here until parsing is done, because an absent seed must stay unset.
struct SessionFlags {
    std::string dataDir;
    std::uint32_t seed = 0;
    // Both pointers are null until Add() has run, and ApplyTo() dereferences them, so the order is
    // Add(), parse, ApplyTo(). The command owns the options they point to.
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* seedOption = nullptr;

    // CLI11 keeps references to the variables bound here and writes to them during the parse, so
    // this object and the session must both stay in place until parsing is over.
    void Add(CLI::App& command, GameSession::Options& session) {
        dataDirOption = command.add_option("--data-dir", dataDir, "Storage folder (default $XDG_DATA_HOME/busgame)");
        seedOption = command.add_option("--seed", seed, "Seed of the random generator");
        command.add_option("--no-network", session.noNetworkSeconds, "No network for the first S seconds")
            ->check(NumberUpTo(kLargestFloat));
        static const std::map<std::string, bool> kAds{{"ready", true}, {"none", false}};
        // The transformer replaces the word with its mapped value before the conversion to bool,
        // so "ready" stores true and "none" stores false. A text outside the map is a parse error.
        command.add_option("--ads", session.adsReady, "Whether advertisements are ready: ready or none")
            ->transform(CLI::CheckedTransformer(kAds));
        command.add_option("--remote", session.remoteValues, "A remote-configuration value KEY=VALUE (repeatable)");
        command.add_flag("--realtime", session.realtime, "Pace frames to the wall clock");
    }

    /// False (after a message) for a --data-dir given an empty text: the session would take it for
    /// the default folder and play over the record stored there.
    bool ApplyTo(GameSession::Options& session, std::ostream& out) const {
        // An option converts to true when it was given on the command line, which tells an
        // explicit empty text from an absent flag. Only the explicit one is refused.
        if (*dataDirOption && dataDir.empty()) {
            out << "busgame: error: --data-dir expects a folder, got an empty text\n";
            return false;
        }
        session.dataDir = dataDir;
        // Without --seed the session's own seed is left alone; copying the 0 held here would turn
        // "not given" into a chosen seed.
        if (*seedOption) session.seed = seed;
        return true;
    }
};
}  // namespace

// Each subcommand's options are bound to local structs, the parse fills them, and the one chosen
// command is built from its struct and run. Its result becomes the exit status.
int main(int argc, char** argv) {
    CLI::App app{"busgame: a bus driving game, run headless"};
    // Exactly one subcommand must be given. The end of main() relies on this when it takes
    // settings as the only case left.
    app.require_subcommand(1);

    PlayCommand::Options play;
    SessionFlags playFlags;
    CLI::App* playCommand =
        app.add_subcommand("play", "Boot the game and play a career route through the interface");
    playFlags.Add(*playCommand, play.session);
    // The option is kept because play.seconds alone cannot tell "--seconds 0" from no flag;
    // timedDrive is set from its count after the parse.
    CLI::Option* secondsOption =
        playCommand->add_option("--seconds", play.seconds, "Seconds to drive at 1/60 s a frame instead of to the destination")
            ->check(NumberUpTo(kLongestDrive));
    playCommand->add_option("--from", play.from, "City id tapped as the route's source (default: the first city)");
    playCommand->add_option("--traffic", play.traffic, "Traffic density for this run: none, low, medium or high")
        ->check(CLI::IsMember({"none", "low", "medium", "high"}));
    // Parsed into a local and copied to play.hour only when the flag was given, so that an absent
    // flag leaves the field as it was. Fuel, audio and frames below work the same way.
    float playHour = 0.0f;
    CLI::Option* playHourOption =
        playCommand->add_option("--hour", playHour, "Hour of the day the route starts at, 0 up to 24 (default: the settings')")
            ->check(CLI::Validator(
                [](std::string& text) {
                    // Stays at -1, outside the range the message states, when stod throws on a
                    // text it cannot read, so that text goes through the same ValidHour test as a
                    // number does.
                    double hour = -1.0;
                    try {
                        hour = std::stod(text);
                    } catch (const std::exception&) {
                    }
                    return SkyRunOptions::ValidHour(hour) ? std::string{} : "--hour expects an hour from 0 up to 24";
                },
                "HOUR"));
    playCommand->add_option("--rain", play.rain, "Rain the route starts in: none, light, medium or heavy")
        ->check(CLI::IsMember({"none", "light", "medium", "heavy"}));
    playCommand->add_option("--to", play.to, "City id tapped as the destination (default: two legs from the source)");
    playCommand
        ->add_option("--routes", play.routes, "Careers to play one after another, back through the menu (default 1)")
        ->check(CLI::PositiveNumber);
    float playFuel = 0.0f;
    CLI::Option* playFuelOption =
        playCommand->add_option("--fuel", playFuel, "Litres in the tank when the bus spawns")->check(NumberUpTo(kLargestFloat));
    playCommand->add_option("--testing-tool", play.testingTool,
                            "Steps on the developer overlay on the first track: teleport=GATE, passengers=FROM>TO:N, "
                            "drop, clear, fuel=empty, ads-button, buildings=off|on, traffic=off|on");
    playCommand->add_flag("--crane", play.crane, "Call the crane service once during the drive (F5) and pay for it");

    std::string playAudio;
    CLI::Option* playAudioOption =
        playCommand->add_option("--audio", playAudio, "Record what the listener hears to this WAV file (44.1 kHz stereo)");
    std::string playFrames;
    CLI::Option* playFramesOption =
        playCommand->add_option("--frames", playFrames, "Write what the main camera shows as PNG files into DIR");
    // needs() makes --every without --frames a parse error.
    playCommand->add_option("--every", play.every, "Seconds of game time between frames (default 1)")
        ->check(PositiveSeconds())
        ->needs(playFramesOption);
    // Checks run only on text given on the command line, so this default is never validated. It
    // must keep the WIDTHxHEIGHT form that the split after the parse expects.
    std::string playSize = "1280x720";
    playCommand->add_option("--size", playSize, "Screen size WxH of screenshots and frames (default 1280x720)")
        ->check(ScreenSize());

    SettingsCommand::Options settings;
    SessionFlags settingsFlags;
    CLI::App* settingsCommand =
        app.add_subcommand("settings", "Open the settings page, change it through its widgets and close it");
    settingsFlags.Add(*settingsCommand, settings.session);
    settingsCommand->add_option("--set", settings.changes, "A change KEY=VALUE (repeatable)");

    GarageCommand::Options garage;
    SessionFlags garageFlags;
    CLI::App* garageCommand =
        app.add_subcommand("garage", "Boot the game and step through the shop and garage pages");
    garageFlags.Add(*garageCommand, garage.session);
    garageCommand->add_option("--picture", garage.picture, "Write the preview bus as the garage camera shows it (PNG)");
    garageCommand->add_option("steps", garage.steps, "Steps such as shop:buy=BUS_ID or cart:checkout")->required();

    CaptureMinimapCommand::Options capture;
    std::string captureSize = "512x512";
    CLI::App* captureCommand =
        app.add_subcommand("capture-minimap", "Photograph a track from above and write its minimap tile and atlas");
    // Positional arguments are filled in the order they are added, so the track comes before the
    // folder on the command line.
    captureCommand->add_option("track", capture.track, "Track scene to capture")->required();
    captureCommand->add_option("out_dir", capture.outDir, "Folder for TRACK.png and TRACK.txt")->required();
    captureCommand->add_option("--size", captureSize, "Picture size WxH (default 512x512)")->check(ScreenSize());

    // The macro returns from main() by itself, with CLI11's exit code, on a parse error and also
    // after printing help. The code below therefore runs only with checked values.
    CLI11_PARSE(app, argc, argv);

    if (*captureCommand) {
        // "512x512" has its "x" at index 3, giving "512" on either side. stoi cannot throw here,
        // as the text is either the default or one ScreenSize() accepted.
        const auto cross = captureSize.find('x');
        capture.width = std::stoi(captureSize.substr(0, cross));
        capture.height = std::stoi(captureSize.substr(cross + 1));
        return CaptureMinimapCommand(capture, std::cout).Run();
    }

    if (*garageCommand) {
        // ApplyTo() has already printed the reason when it returns false, so only the exit status
        // is left to set. It has to run before the command is built from these options.
        if (!garageFlags.ApplyTo(garage.session, std::cout)) return 1;
        return GarageCommand(garage, std::cout).Run();
    }

    if (*playCommand) {
        if (!playFlags.ApplyTo(play.session, std::cout)) return 1;
        // Only flags that were given are copied; the other fields keep the defaults of
        // PlayCommand::Options.
        if (*playFuelOption) play.fuel = playFuel;
        if (*playHourOption) play.hour = playHour;
        if (*playAudioOption) play.audio = playAudio;
        if (*playFramesOption) play.framesDir = playFrames;
        const auto cross = playSize.find('x');
        play.width = std::stoi(playSize.substr(0, cross));
        play.height = std::stoi(playSize.substr(cross + 1));
        play.timedDrive = secondsOption->count() > 0;
        return PlayCommand(play, std::cout).Run();
    }
    // The other three subcommands have returned by now, so this is the settings command.
    if (!settingsFlags.ApplyTo(settings.session, std::cout)) return 1;
    return SettingsCommand(settings, std::cout).Run();
}
