// Writes the rendered mix to a 44.1 kHz stereo WAV file with libsndfile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One open recording. Frames are appended as interleaved stereo float samples and stored as 16-bit PCM.
class AudioRecorder {
public:
    /// Opens `path` for writing; none when it cannot be written, with the reason in `error`.
    static std::unique_ptr<AudioRecorder> Open(const std::filesystem::path& path, std::string* error);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    /// Appends stereo frames; false once writing failed (the file system is full, for one).
    bool Write(const std::vector<float>& stereo);
    /// Flushes and closes the file.
    void Close();

    const std::filesystem::path& path() const { return path_; }
    long long frames() const { return frames_; }
    /// The loudest sample written (0 .. 1, full scale 1) and how many reached full scale (clipped).
    float peak() const { return peak_; }
    long long fullScaleSamples() const { return fullScaleSamples_; }
    float seconds() const;
    bool failed() const { return failed_; }

private:
    AudioRecorder() = default;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::filesystem::path path_;
    long long frames_ = 0;
    float peak_ = 0.0f;
    long long fullScaleSamples_ = 0;
    bool failed_ = false;
};

}  // namespace engine
