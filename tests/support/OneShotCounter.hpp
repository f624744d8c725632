// Counts the one-shots a source starts, by clip, sampled after every frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSource.hpp"

namespace busgame::test {

/// Short cues (the relay's clicks) end within a few frames, so a count read once at the end would
/// miss them: call Sample after every frame and it counts each voice once, by its start generation.
class OneShotCounter {
public:
    explicit OneShotCounter(const engine::AudioSource& source) : source_(source) {
        for (const engine::AudioVoice& voice : source_.oneShots()) seen_ = std::max(seen_, voice.generation + 1);
    }

    void Sample() {
        std::uint32_t next = seen_;
        for (const engine::AudioVoice& voice : source_.oneShots()) {
            if (voice.generation < seen_) continue;
            if (voice.clip == clipA) ++countA;
            if (voice.clip == clipB) ++countB;
            next = std::max(next, voice.generation + 1);
        }
        seen_ = next;
    }

    std::shared_ptr<engine::AudioClip> clipA, clipB;
    int countA = 0, countB = 0;

private:
    const engine::AudioSource& source_;
    std::uint32_t seen_ = 0;
};

}  // namespace busgame::test
