/*
 * Turns sound files or in-memory samples into shared clips. Load finds the file and hands it to
 * Decode, which checks the header, reads the samples block by block and passes them to Create, so
 * Create's format rules hold for both ways in. A failure comes back as a null pointer; Decode also
 * gives a reason, which Load logs as a warning.
 */
#include "engine/audio/AudioClip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {

namespace {

// Ids start at 1, so 0 can stand for no clip, as it does in the mixer's fresh source slots. The
// counter is atomic, so clips made on different threads still get different ids.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool FormatAllowed(int channels, int frequency) {
    return channels >= 1 && channels <= AudioClip::kMaxChannels && frequency >= AudioClip::kMinFrequency &&
           frequency <= AudioClip::kMaxFrequency;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

/// Checks the header's promise before anything is allocated for it.
bool CheckHeader(const SF_INFO& info, std::string* error) {
    if (!FormatAllowed(info.channels, info.samplerate)) {
        return Fail(error, "unsupported format (" + std::to_string(info.channels) + " channels, " +
                               std::to_string(info.samplerate) + " Hz)");
    }
    if (info.frames <= 0) return Fail(error, "no samples");
    // Two limits apply, and the second can be reached first: 192000 Hz stereo hits 5,760,000
    // samples after 15 seconds. The sums are done in double so that a huge frame count cannot
    // overflow, and the format check has already ruled out a zero rate.
    if (static_cast<double>(info.frames) / info.samplerate > AudioClip::kMaxSeconds ||
        static_cast<double>(info.frames) * info.channels > static_cast<double>(AudioClip::kMaxSampleCount)) {
        return Fail(error, "too long (over " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " s)");
    }
    return true;
}

/// libsndfile reads a WAV or AIFF whose data chunk runs past the end of the file as far as the file goes,
/// and notes the shortfall in its log ("data : <header size> (should be <real size>)").
bool HeaderPromisedMore(SNDFILE* file) {
    std::string log(4096, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::size_t at = 0;
    while ((at = log.find("data", at)) != std::string::npos) {
        // Searching one log line at a time keeps a "should be" about another chunk from counting.
        // On a last line without a newline, end is npos, which also ends the loop.
        const std::size_t end = log.find('\n', at);
        if (log.substr(at, end - at).find("should be") != std::string::npos) return true;
        at = end;
    }
    return false;
}

struct FileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency),
      id_(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    // The channel check comes first, so the remainder is never taken by zero. A stereo clip needs
    // an even number of samples; an empty vector passes.
    if (!FormatAllowed(channels, frequency) || samples.size() % static_cast<std::size_t>(channels) != 0) {
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string* error) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle) {
        Fail(error, std::string("unreadable: ") + sf_strerror(nullptr));
        return nullptr;
    }
    if (!CheckHeader(info, error)) return nullptr;
    if (HeaderPromisedMore(handle.get())) {
        Fail(error, "truncated: the file ends before its sound does");
        return nullptr;
    }
    // Read in blocks, so memory follows what the file really holds, not what its header claims.
    constexpr sf_count_t kBlock = 16384;
    std::vector<float> samples;
    sf_count_t read = 0;
    while (read < info.frames) {
        const sf_count_t want = std::min(kBlock, info.frames - read);
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(want * info.channels));
        const sf_count_t got = sf_readf_float(handle.get(), samples.data() + at, want);
        // Trims the block to what arrived: 40000 frames come as 16384, 16384 and 7232. After a
        // short read the loop goes on; zero or an error ends it, and the count below then fails.
        samples.resize(at + static_cast<std::size_t>(std::max<sf_count_t>(got, 0) * info.channels));
        if (got <= 0) break;
        read += got;
    }
    if (read != info.frames) {
        Fail(error, "truncated: " + std::to_string(read) + " of " + std::to_string(info.frames) + " frames");
        return nullptr;
    }
    samples.shrink_to_fit();
    // Float files can hold NaN or infinity, and one such sample would spread through the mix.
    for (float& s : samples) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    return Create(file.stem().string(), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    const auto file = Resources::FindFile(resourcePath, {".wav", ".ogg", ".flac"});
    if (!file) {
        Log::Warning("Sound not found: " + std::string(resourcePath));
        return nullptr;
    }
    std::string error;
    auto clip = Decode(*file, &error);
    if (!clip) {
        Log::Warning("Sound not loaded: " + std::string(resourcePath) + ": " + error);
        return nullptr;
    }
    // Replaces the file stem set by Decode with the last part of the requested path.
    clip->name_ = std::filesystem::path(std::string(resourcePath)).filename().string();
    return clip;
}

}  // namespace engine
