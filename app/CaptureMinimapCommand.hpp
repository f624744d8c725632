// The runner's "capture-minimap" command: a map tile of one track, photographed from above, and its atlas.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

/// `busgame capture-minimap TRACK OUT_DIR`: boots a bare engine with the sample content (no stored
/// settings are touched), loads the track scene alone and writes `OUT_DIR/TRACK.png` and
/// `OUT_DIR/TRACK.txt` (the folder is made when missing). An unknown track or a folder that cannot be
/// made or written ends with a message and status 1.
class CaptureMinimapCommand {
public:
    struct Options {
        std::string track;
        std::filesystem::path outDir;
        int width = 512;
        int height = 512;
    };

    CaptureMinimapCommand(Options options, std::ostream& out);

    /// 0 when both files were written, 1 otherwise.
    int Run();

private:
    Options options_;
    std::ostream& out_;
};
