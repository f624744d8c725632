// Where the mix is heard from: the listener's object pose, plus the global pause and volume.
#pragma once

#include "engine/core/Behaviour.hpp"

namespace engine {

/// The ears of the scene; it takes its pose from its object's Transform. With several, the first
/// active and enabled one made is used. The pause and volume are global, as every source obeys them.
class AudioListener : public Behaviour {
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;

    /// Holds every source where it is (no time passes for them) until resumed.
    static void SetPause(bool paused);
    static bool pause();
    /// Master volume of the mix, 0 .. 1.
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace engine
