#include "game/garage/PlayerAudio.hpp"

std::shared_ptr<engine::AudioClip> PlayerAudio::GetAudioClip(int key) const {
    const auto it = clips_.find(key);
    return it == clips_.end() ? nullptr : it->second;
}
