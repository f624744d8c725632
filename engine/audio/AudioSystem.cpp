/*
 * Keeps one engine's sources and listeners as plain pointers, which it doesn't own, and drives
 * them from the engine's audio step. Each step first renders a block if a recording runs, then
 * advances the active sources, so a block starts from the times the voices had before the step.
 * AddVoices turns a source's state into mixer voices for both RenderFrame and CollectVoices. The
 * mixer is made by the first recording and kept for later ones.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioRecorder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {

// Returned by reference so that Install and the destructor can change the pointer; it doesn't own
// the system.
AudioSystem*& CurrentSystem() {
    static AudioSystem* current = nullptr;
    return current;
}

// The low 24 bits of a voice key tell one-shots apart and the source id sits above them. For
// source 3 the main clip's key is 3 << 24 = 50331648, and its one-shot of generation 5 gets
// 50331653.
constexpr std::uint64_t kOneShotKeyBits = 24;

}  // namespace

AudioSystem& AudioSystem::Current() {
    if (AudioSystem* system = TryCurrent()) return *system;
    Install(Engine::Current());
    return *CurrentSystem();
}

// A system left from another engine counts as none, which makes Current() install a fresh one for
// the engine now running.
AudioSystem* AudioSystem::TryCurrent() {
    AudioSystem* system = CurrentSystem();
    if (!system || !Engine::HasCurrent() || system->owner_ != &Engine::Current()) return nullptr;
    return system;
}

// The engine's audio hook owns the system, so it ends with the engine, after the engine's objects.
void AudioSystem::Install(Engine& engine) {
    // A repeated install for the same engine keeps the system, and with it the registered sources
    // and any running recording.
    if (CurrentSystem() && CurrentSystem()->owner_ == &engine) return;
    auto system = std::make_shared<AudioSystem>();
    system->owner_ = &engine;
    CurrentSystem() = system.get();
    engine.SetAudioStep([system](float dt) { system->Step(dt); });
}

AudioSystem::~AudioSystem() {
    if (recorder_) recorder_->Close();
    // A system installed later for another engine may already have taken the place, so only its
    // own pointer is cleared.
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

void AudioSystem::Add(AudioSource& source) { sources_.push_back(&source); }
void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }
void AudioSystem::Add(AudioListener& listener) { listeners_.push_back(&listener); }
void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

AudioListener* AudioSystem::listener() const {
    for (AudioListener* l : listeners_) {
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

bool AudioSystem::StartRecording(const std::filesystem::path& path, std::string* error) {
    if (recorder_) {
        if (error) *error = "a recording is already running to " + recorder_->path().string();
        return false;
    }
    // The file is opened before the mixer is checked, so a mixer failure has to remove it again.
    // The removal's own error is dropped, leaving the mixer's reason in `error`.
    auto recorder = AudioRecorder::Open(path, error);
    if (!recorder) return false;
    if (!mixer_) mixer_ = std::make_unique<AudioMixer>();
    if (!mixer_->ok()) {
        if (error) *error = mixer_->error();
        recorder.reset();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    recorder_ = std::move(recorder);
    // The mixer outlives a recording; without this the new one would inherit the last one's gain,
    // meter and leftover fraction of a frame.
    mixer_->limiter().Reset();
    pendingFrames_ = 0.0;
    return true;
}

std::optional<AudioSystem::Recording> AudioSystem::StopRecording() {
    if (!recorder_) return std::nullopt;
    // Closed before the figures are read, and everything is copied into the result before the
    // recorder goes.
    recorder_->Close();
    const OutputLimiter& limiter = mixer_->limiter();
    Recording result{recorder_->path(),
                     recorder_->seconds(),
                     !recorder_->failed(),
                     recorder_->peak(),
                     recorder_->fullScaleSamples(),
                     limiter.maxReductionDb(),
                     static_cast<float>(limiter.reducedFrames()) / AudioMixer::kSampleRate};
    recorder_.reset();
    // Voices left in the mixer would go on from where they were at the next recording; start clean.
    std::vector<float> none;
    mixer_->Render(ListenerState(), {}, 0, none);
    return result;
}

// The global pause stops the sources from advancing but not the rendering, so a recording keeps
// running in real time through a pause.
void AudioSystem::Step(float dt) {
    if (recorder_) RenderFrame(dt);
    if (paused) return;
    for (AudioSource* source : sources_) {
        if (source->isActiveAndEnabled()) source->Advance(dt);
    }
}

void AudioSystem::RenderFrame(float dt) {
    // Whole sample frames per engine frame; the fractions add up, so the file keeps pace with time.
    pendingFrames_ += static_cast<double>(std::max(dt, 0.0f)) * AudioMixer::kSampleRate;
    // With dt = 1/128 s, 344.53125 frames are due: 344 are rendered and 0.53125 is carried. The
    // next step has 345.0625, renders 345 and carries 0.0625.
    const int frames = static_cast<int>(std::floor(pendingFrames_));
    pendingFrames_ -= frames;
    std::vector<AudioMixer::Voice> voices;
    std::vector<PendingVoice> pending;
    // Without a listener the block is still rendered and written, just with no voices in it, so
    // the recording keeps its length.
    if (listener()) {
        for (const AudioSource* source : sources_) {
            if (source->isActiveAndEnabled()) AddVoices(*source, voices, &pending, dt);
        }
    }
    // A delayed voice joins at its own sample within the frame: the block is rendered in pieces.
    std::sort(pending.begin(), pending.end(),
              [](const PendingVoice& a, const PendingVoice& b) { return a.delay < b.delay; });
    const AudioMixer::Listener ears = ListenerState();
    block_.clear();
    int done = 0;
    for (const PendingVoice& p : pending) {
        // In a block of 735 frames, a voice delayed by 0.01 s joins at frame 441: 441 frames are
        // rendered without it and 294 with it. The clamp keeps each piece's length from going
        // negative and stops rounding from passing the block's end.
        const int at = std::clamp(static_cast<int>(std::lround(p.delay * AudioMixer::kSampleRate)), done, frames);
        mixer_->Render(ears, voices, at - done, segment_);
        block_.insert(block_.end(), segment_.begin(), segment_.end());
        done = at;
        voices.push_back(p.voice);
    }
    mixer_->Render(ears, voices, frames - done, segment_);
    block_.insert(block_.end(), segment_.begin(), segment_.end());
    recorder_->Write(block_);
}

// With no active listener the position and directions stay at their defaults; the gain is the
// master volume either way.
AudioMixer::Listener AudioSystem::ListenerState() const {
    AudioMixer::Listener state;
    state.gain = masterVolume;
    if (AudioListener* l = listener()) {
        const Transform& t = l->transform();
        state.position = t.position();
        state.forward = t.forward();
        state.up = t.up();
    }
    return state;
}

// No pending list is passed, so voices still waiting out a delay are left out.
std::vector<AudioMixer::Voice> AudioSystem::CollectVoices() const {
    std::vector<AudioMixer::Voice> voices;
    // Nobody hears anything without a listener.
    if (!listener()) return voices;
    for (const AudioSource* source : sources_) {
        if (source->isActiveAndEnabled()) AddVoices(*source, voices);
    }
    return voices;
}

void AudioSystem::AddVoices(const AudioSource& source, std::vector<AudioMixer::Voice>& out,
                            std::vector<PendingVoice>* pending, float horizon) const {
    AudioMixer::Voice base;
    base.pitch = source.pitch;
    base.relative = source.spatialBlend <= 0.0f;
    base.rolloff = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    base.minDistance = source.minDistance;
    base.maxDistance = source.maxDistance;
    base.position = source.transform().position();
    const Vector3 v = source.velocity();
    const float doppler = std::max(source.dopplerLevel, 0.0f);
    // Doppler strength is applied by scaling the velocity: at level 0.5 a speed of 10 is handed on
    // as 5, and at 0 the source seems to stand still.
    base.velocity = {v.x * doppler, v.y * doppler, v.z * doppler};
    // A muted source still hands over its voices, at gain 0, so they keep their place and are
    // heard from there once unmuted.
    const float gain = source.mute ? 0.0f : std::max(source.volume, 0.0f);
    auto add = [&](const AudioVoice& voice, std::uint64_t key, bool loop, float scale) {
        if (!voice.playing || !voice.clip) return;
        // A waiting voice is taken only when the caller gave a pending list and the delay ends
        // before `horizon`; otherwise it is left for a later step.
        const bool waiting = voice.delay > 0.0f;
        // While global pause holds, a waiting voice waits on.
        if (waiting && (!pending || paused || voice.paused || voice.delay >= horizon)) return;
        AudioMixer::Voice out_voice = base;
        out_voice.key = key;
        out_voice.generation = voice.generation;
        out_voice.clip = voice.clip;
        out_voice.offset = voice.time;
        out_voice.loop = loop;
        out_voice.gain = gain * scale;
        // Paused voices are passed on with the flag set rather than left out, so the mixer still
        // sees their keys.
        out_voice.paused = voice.paused || paused;
        if (waiting) {
            out_voice.offset = 0.0f;
            pending->push_back({std::move(out_voice), voice.delay});
        } else {
            out.push_back(std::move(out_voice));
        }
    };
    const std::uint64_t key = source.id() << kOneShotKeyBits;
    add(source.mainVoice(), key, source.loop, 1.0f);
    for (const AudioVoice& shot : source.oneShots()) {
        add(shot, key | (shot.generation & ((1u << kOneShotKeyBits) - 1)), false, shot.volumeScale);
    }
}

}  // namespace engine
