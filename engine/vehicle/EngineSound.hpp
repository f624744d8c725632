// The engine-sound package stand-in: a running-engine loop whose pitch follows the engine speed and
// whose loudness follows the gas pedal, dipping while a gear is changed.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class AudioClip;

/// The vehicle sets the four inputs every frame; the sound follows them in its own Update. The loop is
/// played from an AudioSource on the same object, added when there is none. An inactive object (an
/// interior sound while the camera is outside) is silent.
class EngineSound : public Behaviour {
public:
    // Inputs, written by the vehicle every frame.
    float rpmLimit = 2500.0f;
    float rpm = 0.0f;
    bool gas = false;
    bool shifting = false;

    // Authored with the sound set.
    std::shared_ptr<AudioClip> loopClip;
    /// The engine speed at which the loop plays at its own pitch.
    float clipRPM = 1200.0f;
    float minPitch = 0.3f;
    float idleVolume = 0.45f;
    float gasVolume = 1.0f;
    /// Fraction of the volume kept while shifting.
    float shiftVolume = 0.5f;
    /// How fast the volume moves to its target, per second.
    float volumeResponse = 8.0f;

    /// The pitch for the current inputs: rpm over clipRPM, held at the rpm limit, never below minPitch.
    float TargetPitch() const;
    /// The loudness for the current inputs before smoothing.
    float TargetVolume() const;
    AudioSource* source() const { return source_.get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Ref<AudioSource> source_;
};

}  // namespace engine
