// The run's horn clips by slot, held by the game controller.
#pragma once

#include <map>
#include <memory>

namespace engine {
class AudioClip;
}

/// Horn clips by slot index; the game controller creates one on first use and keeps it for the run.
class PlayerAudio {
public:
    PlayerAudio() = default;

    /// The clip held for slot `key`, or null when none is held; a plain lookup that loads nothing.
    std::shared_ptr<engine::AudioClip> GetAudioClip(int key) const;
    /// Holds `clip` for slot `key` from now on.
    void SetAudio(int key, std::shared_ptr<engine::AudioClip> clip) { clips_[key] = std::move(clip); }
    void RemoveAudioClip(int key) { clips_.erase(key); }

private:
    std::map<int, std::shared_ptr<engine::AudioClip>> clips_;
};
