/*
 * Stores stereo float blocks in a 16-bit WAV file and keeps count of frames, peak and full-scale
 * samples as they pass. Open gives a recorder only when the file could be opened; Write then
 * appends until a write fails or Close is called, and the destructor closes a file still open.
 */
#include "engine/audio/AudioRecorder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.hpp"

namespace engine {

struct AudioRecorder::Handle {
    SNDFILE* file = nullptr;
};

std::unique_ptr<AudioRecorder> AudioRecorder::Open(const std::filesystem::path& path, std::string* error) {
    SF_INFO info{};
    info.samplerate = AudioMixer::kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        if (error) *error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // Float samples beyond full scale are clipped rather than wrapped around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<AudioRecorder> recorder(new AudioRecorder());
    recorder->handle_ = std::make_unique<Handle>();
    recorder->handle_->file = file;
    recorder->path_ = path;
    return recorder;
}

AudioRecorder::~AudioRecorder() { Close(); }

bool AudioRecorder::Write(const std::vector<float>& stereo) {
    if (!handle_ || !handle_->file || failed_) return false;
    const sf_count_t frames = static_cast<sf_count_t>(stereo.size() / 2);
    if (frames == 0) return true;
    // A short write is a failure and is final: later calls return false at once, and this block
    // stays out of the counters.
    if (sf_writef_float(handle_->file, stereo.data(), frames) != frames) {
        failed_ = true;
        return false;
    }
    frames_ += frames;
    // A 16-bit sample at full scale is 32767 (or -32768): anything from 32767/32768 up is stored as one.
    constexpr float kFullScale = 32767.0f / 32768.0f;
    for (const float sample : stereo) {
        // A sample of -1.5 gives a peak of 1 and counts as full scale; 0.5 does not count.
        const float level = std::fabs(sample);
        peak_ = std::max(peak_, std::min(level, 1.0f));
        fullScaleSamples_ += level >= kFullScale ? 1 : 0;
    }
    return true;
}

void AudioRecorder::Close() {
    if (handle_ && handle_->file) {
        sf_close(handle_->file);
        // Nulling it lets the destructor call Close again without effect and makes later writes
        // return false.
        handle_->file = nullptr;
    }
}

float AudioRecorder::seconds() const { return static_cast<float>(frames_) / AudioMixer::kSampleRate; }

}  // namespace engine
