// Map tiles of the sample tracks: a track scene photographed from straight above by the capture tool.
#pragma once

#include <filesystem>
#include <string>

/// Loads a track scene into the current engine (which has the content registered) with the gameplay
/// scene's road beside it, as a drive has them, frames an orthographic capture camera over the
/// track's area and gates and runs the capture tool on it, which writes
/// `<folder>/<track>.png` and `<folder>/<track>.txt`. One capture per engine: the track stays loaded.
class MinimapTileCapture {
public:
    /// Metres of ground shown round the track's area on every side.
    static constexpr float kMargin = 10.0f;
    /// Height of the camera above the ground: above every roof and tree of a track.
    static constexpr float kCameraHeight = 120.0f;

    struct Result {
        bool written = false;
        /// Why not, when not written.
        std::string why;
        std::filesystem::path picture;
        std::filesystem::path atlas;
    };

    /// `track` must be one of TrackScenes::Tracks(); `folder` must exist. Width and height are the
    /// picture's pixels.
    static Result Capture(const std::string& track, const std::filesystem::path& folder, int width, int height);
    /// True for a track scene name of the sample world.
    static bool IsTrack(const std::string& track);
    /// The sample tracks' names, comma-separated, for messages.
    static std::string TrackNames();
};
