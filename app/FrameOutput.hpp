// The runner's frame output: what the main camera shows, written as PNG files at a fixed game-time pace.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

/// Call Step after every frame of the drive. The first call writes a frame, and so does every call at
/// which another `every` seconds of game time have passed since the first (a paused game, at time scale
/// 0, writes none). Frames are `frame-00001.png`, `frame-00002.png`, ... in `folder`, at the screen's
/// size. Nothing is drawn between them.
class FrameOutput {
public:
    FrameOutput(std::filesystem::path folder, float every, std::ostream& out);

    /// Makes the folder; false (after a message) when it cannot be made.
    bool Open();
    void Step();
    int written() const { return written_; }
    const std::filesystem::path& folder() const { return folder_; }

    /// Draws the main camera at the screen's size and writes it as PNG to `path`; false (after a
    /// message) when there is no main camera or the file cannot be written.
    static bool WriteMainCamera(const std::filesystem::path& path, std::ostream& out);

private:
    std::filesystem::path folder_;
    float every_;
    std::ostream& out_;
    double elapsed_ = 0.0;
    double next_ = 0.0;
    bool started_ = false;
    int written_ = 0;
};
