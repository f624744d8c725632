// A sound emitter on an object: its clip, volume, pitch, looping, 3D settings and playback state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class AudioClip;

/// Playback state of one voice of a source: the main clip or a one-shot.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    float time = 0.0f;         ///< seconds into the clip
    float delay = 0.0f;        ///< seconds of real time left before it starts
    float volumeScale = 1.0f;  ///< one-shots' own scale
    bool playing = false;
    bool paused = false;
    /// Changes on every (re)start, so the mixer knows to start its voice over from `time`.
    std::uint32_t generation = 0;
};

/// State is kept every frame whether or not anything is mixed: time advances in real time by the pitch
/// (not by the time scale), a non-looping clip stops at its end, one-shots overlap and end on their own.
/// A disabled or inactive source plays nothing: disabling stops it and Play is refused while disabled.
/// The global pause (AudioListener::SetPause) holds every source where it is.
class AudioSource : public Behaviour {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    /// 0 disables the pitch shift from motion; 1 is the natural amount.
    float dopplerLevel = 1.0f;
    /// 0 plays unattenuated and unpanned (2D); above 0 the source is panned by its position and its
    /// distance fall-off is scaled by the blend, fully at 1 (3D).
    float spatialBlend = 0.0f;
    /// Full volume up to minDistance, then falling as minDistance / distance until maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    const std::shared_ptr<AudioClip>& clip() const { return main_.clip; }
    /// Giving another clip stops what plays.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Starts the clip from the beginning (or from the time set while stopped). Without a clip, or
    /// while disabled, nothing happens.
    void Play();
    /// Play after `seconds` of real time; isPlaying is true at once.
    void PlayDelayed(float seconds);
    /// Plays `clip` once at volume x volumeScale beside whatever plays; several overlap.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();

    /// True while the clip (even while waiting out a delay) or a one-shot plays; false while paused.
    bool isPlaying() const;
    float time() const { return main_.time; }
    /// Seeks within the clip (clamped to it); a playing source goes on from there.
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    /// The audio step's part: advances every voice by dt seconds of real time.
    void Advance(float dt);
    const AudioVoice& mainVoice() const { return main_; }
    const std::vector<AudioVoice>& oneShots() const { return oneShots_; }
    /// Unique per source for the process: the mixer's key for its voices.
    std::uint64_t id() const { return id_; }
    /// World position and its change since the previous audio step (for the doppler shift).
    Vector3 velocity() const { return velocity_; }

    void OnDisable() override;

private:
    void StartMain(float delay);
    void TrackMotion(float dt);

    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
    std::uint64_t id_ = 0;
    std::uint32_t nextGeneration_ = 1;
    Vector3 lastPosition_;
    Vector3 velocity_;
    bool hasLastPosition_ = false;
};

}  // namespace engine
