/*
 * Makes the map picture and atlas of one track from start to finish in a single call. Run checks
 * its input first, then boots an engine, registers the content and hands over to the tile capture.
 * Each failure prints one line and returns 1.
 */
#include "app/CaptureMinimapCommand.hpp"

#include <system_error>

#include <fmt/format.h>

#include "content/Content.hpp"
#include "content/MinimapTileCapture.hpp"
#include "engine/core/Engine.hpp"

CaptureMinimapCommand::CaptureMinimapCommand(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

int CaptureMinimapCommand::Run() {
    // The name is checked before anything is created, so a mistyped track leaves no folder behind.
    if (!MinimapTileCapture::IsTrack(options_.track)) {
        out_ << fmt::format("busgame: error: unknown track \"{}\" (tracks: {})\n", options_.track,
                            MinimapTileCapture::TrackNames());
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(options_.outDir, error);
    // The path is checked as well as the error code, because a plain file of that name is no use
    // as a folder. In that case the error may be empty, hence the second text.
    if (error || !std::filesystem::is_directory(options_.outDir)) {
        out_ << fmt::format("busgame: error: cannot make the folder {}: {}\n", options_.outDir.string(),
                            error ? error.message() : std::string("it is not a folder"));
        return 1;
    }
    engine::Engine::Options engineOptions;
    engineOptions.storageFolder = options_.outDir;
    engineOptions.inMemoryStore = true;
    engineOptions.contentRoot = content::ResourceRoot();
    // The engine is a local of Run, so it stays up through the registration and the capture and
    // goes down on return.
    engine::Engine engine(engineOptions);
    content::RegisterAll();
    const MinimapTileCapture::Result result =
        MinimapTileCapture::Capture(options_.track, options_.outDir, options_.width, options_.height);
    if (!result.written) {
        out_ << "busgame: error: " << result.why << '\n';
        return 1;
    }
    out_ << fmt::format("busgame: minimap of {} ({}x{}) written to {} with its atlas {}\n", options_.track,
                        options_.width, options_.height, result.picture.string(), result.atlas.string());
    return 0;
}
