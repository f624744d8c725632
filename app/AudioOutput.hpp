// The runner's `--audio FILE.wav`: records what the listener hears while the game plays.
#pragma once

#include <filesystem>
#include <ostream>

/// Records the listener's mix (44.1 kHz stereo WAV) from Start to Finish on the running engine.
class AudioOutput {
public:
    explicit AudioOutput(std::filesystem::path path) : path_(std::move(path)) {}

    /// Starts the recording; false, after a message on `err`, when the file cannot be written.
    bool Start(std::ostream& err);
    /// Ends the recording and prints the file's path and length; false (with a message) when the
    /// file could not be written to the end or no recording ran.
    bool Finish(std::ostream& out, std::ostream& err);

private:
    std::filesystem::path path_;
};
