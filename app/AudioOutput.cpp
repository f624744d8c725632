/*
 * Runs one recording on the current audio system and reports how it went. Start passes the path on
 * and prints the reason when recording cannot begin; Finish stops it and prints either the length
 * and loudness figures or why there is no complete file.
 */
#include "app/AudioOutput.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.hpp"

bool AudioOutput::Start(std::ostream& err) {
    std::string error;
    if (!engine::AudioSystem::Current().StartRecording(path_, &error)) {
        err << fmt::format("busgame: cannot record the audio to {}: {}\n", path_.string(), error);
        return false;
    }
    return true;
}

bool AudioOutput::Finish(std::ostream& out, std::ostream& err) {
    // TryCurrent can give null, and that case ends in the same message as a recording that never
    // ran.
    engine::AudioSystem* system = engine::AudioSystem::TryCurrent();
    const auto recording = system ? system->StopRecording() : std::nullopt;
    if (!recording) {
        err << fmt::format("busgame: no audio was recorded to {}\n", path_.string());
        return false;
    }
    if (!recording->complete) {
        err << fmt::format("busgame: the audio file {} could not be written to the end\n", recording->path.string());
        return false;
    }
    out << fmt::format("busgame: audio recorded to {} ({:.2f} s)\n", recording->path.string(), recording->seconds);
    // The logarithm needs a peak above zero, so pure silence is printed as minus infinity. A peak
    // of 0.5 gives 20 * log10(0.5), about -6.0 dBFS.
    const double peakDb = recording->peak > 0.0f ? 20.0 * std::log10(recording->peak) : -INFINITY;
    out << fmt::format("busgame: audio peak {:.1f} dBFS, {} samples at full scale, limiter reduction at most {:.1f} dB "
                       "({:.2f} s limited)\n",
                       peakDb, recording->fullScaleSamples, recording->limiterMaxReductionDb, recording->limitedSeconds);
    return true;
}
