/*
 * Registers each listener, copies included, with the current AudioSystem, and passes the global
 * pause and volume through to it. The destructor asks with TryCurrent, so a listener may be
 * destroyed when no system is left.
 */
#include "engine/audio/AudioListener.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioListener::AudioListener() { AudioSystem::Current().Add(*this); }
AudioListener::AudioListener(const AudioListener& other) : Behaviour(other) { AudioSystem::Current().Add(*this); }

AudioListener::~AudioListener() {
    if (AudioSystem* system = AudioSystem::TryCurrent()) system->Remove(*this);
}

void AudioListener::SetPause(bool paused) { AudioSystem::Current().paused = paused; }
bool AudioListener::pause() { return AudioSystem::Current().paused; }
// Out-of-range volumes are pulled in: 1.5 is stored as 1.
void AudioListener::SetVolume(float volume) { AudioSystem::Current().masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float AudioListener::volume() { return AudioSystem::Current().masterVolume; }

}  // namespace engine
