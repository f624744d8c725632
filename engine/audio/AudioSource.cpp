/*
 * Keeps the playback state of an emitter: one main voice, plus one-shots that can overlap it.
 * Play, Pause, Stop and the like only change this state; Advance then moves the voices on by
 * elapsed time and removes finished one-shots. Each start or jump takes a new generation number,
 * which tells the mixer to restart the voice.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {

std::uint64_t NextSourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// Moves a voice on by dt of real time; false once it has ended.
bool AdvanceVoice(AudioVoice& voice, float dt, float pitch, bool loop) {
    // A paused voice that is playing returns true, so a paused one-shot is kept in the list.
    if (!voice.playing || voice.paused || !voice.clip) return voice.playing;
    if (voice.delay > 0.0f) {
        // The delay runs in real time, and what is left of dt is played: delay 0.3, dt 0.5 and
        // pitch 2 move time on by 0.2 * 2 = 0.4.
        const float waited = std::min(voice.delay, dt);
        voice.delay -= waited;
        dt -= waited;
        if (dt <= 0.0f) return true;
    }
    voice.time += dt * std::max(pitch, 0.0f);
    const float length = voice.clip->length();
    if (voice.time < length) return true;
    // Keeps the overshoot, so a 2 s loop that reaches 2.5 s goes on at 0.5. A clip of length 0
    // ends instead, as fmod by zero gives NaN.
    if (loop && length > 0.0f) {
        voice.time = std::fmod(voice.time, length);
        return true;
    }
    voice.time = 0.0f;
    voice.playing = false;
    return false;
}

}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) { AudioSystem::Current().Add(*this); }

// A copy is a fresh emitter with the same settings and clip; playback does not carry over.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), volume(other.volume), pitch(other.pitch), loop(other.loop), mute(other.mute),
      dopplerLevel(other.dopplerLevel), spatialBlend(other.spatialBlend), minDistance(other.minDistance),
      maxDistance(other.maxDistance), id_(NextSourceId()) {
    main_.clip = other.main_.clip;
    AudioSystem::Current().Add(*this);
}

AudioSource::~AudioSource() {
    if (AudioSystem* system = AudioSystem::TryCurrent()) system->Remove(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback alone.
    if (clip == main_.clip) return;
    main_.playing = false;
    main_.paused = false;
    main_.time = 0.0f;
    main_.clip = std::move(clip);
}

void AudioSource::StartMain(float delay) {
    if (!main_.clip || !isActiveAndEnabled()) return;
    // A stopped source starts from the time set while it was stopped (0 after Stop); a playing one over.
    if (main_.playing) main_.time = 0.0f;
    main_.playing = true;
    main_.paused = false;
    main_.delay = std::max(delay, 0.0f);
    main_.generation = nextGeneration_++;
}

void AudioSource::Play() { StartMain(0.0f); }
void AudioSource::PlayDelayed(float seconds) { StartMain(seconds); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioVoice voice;
    voice.clip = std::move(clip);
    voice.volumeScale = std::max(volumeScale, 0.0f);
    voice.playing = true;
    voice.generation = nextGeneration_++;
    oneShots_.push_back(std::move(voice));
}

void AudioSource::Stop() {
    main_.playing = false;
    main_.paused = false;
    main_.delay = 0.0f;
    main_.time = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (main_.playing) main_.paused = true;
    for (auto& v : oneShots_) v.paused = true;
}

void AudioSource::UnPause() {
    main_.paused = false;
    for (auto& v : oneShots_) v.paused = false;
}

bool AudioSource::isPlaying() const {
    if (main_.playing && !main_.paused) return true;
    // One-shots in the list are still running, because Advance erases those that end. A main voice
    // waiting out its delay counts as playing too.
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const AudioVoice& v) { return !v.paused; });
}

void AudioSource::SetTime(float seconds) {
    const float length = main_.clip ? main_.clip->length() : 0.0f;
    // Without a clip the length is 0, so the time becomes 0.
    main_.time = std::clamp(seconds, 0.0f, length);
    // A jump while playing restarts the mixer's voice at the new time.
    if (main_.playing) main_.generation = nextGeneration_++;
}

void AudioSource::TrackMotion(float dt) {
    const Vector3 position = transform().position();
    // Speed needs an earlier position and a positive dt, and is zero otherwise; 5 units in 0.5 s
    // give 10 per second.
    if (hasLastPosition_ && dt > 0.0f) {
        velocity_ = {(position.x - lastPosition_.x) / dt, (position.y - lastPosition_.y) / dt,
                     (position.z - lastPosition_.z) / dt};
    } else {
        velocity_ = Vector3::zero();
    }
    lastPosition_ = position;
    hasLastPosition_ = true;
}

void AudioSource::Advance(float dt) {
    // Motion is tracked even with nothing playing, so a sound started later has a velocity at
    // once.
    TrackMotion(dt);
    AdvanceVoice(main_, dt, pitch, loop);
    std::erase_if(oneShots_, [&](AudioVoice& v) { return !AdvanceVoice(v, dt, pitch, false); });
}

// Disabling clears the one-shots and rewinds the main voice, so enabling the source again does not
// pick up where it left off.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
