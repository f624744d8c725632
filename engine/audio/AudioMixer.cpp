/*
 * Mixes a list of voices into stereo samples through OpenAL. Each Render call matches AL sources
 * to the listed voices by key, starts or updates them, and drops unlisted sources and the buffers
 * of clips that are gone. It then pulls the block from the loopback device and runs it through the
 * limiter. If the constructor cannot set up the device and context, ok_ stays false and Render
 * gives silence.
 */
#include "engine/audio/AudioMixer.hpp"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioClip.hpp"

namespace engine {

namespace {

struct SourceSlot {
    ALuint source = 0;
    std::uint32_t generation = 0;
    // No clip has id 0, so a new slot never matches its voice and Apply starts it.
    std::uint64_t clipId = 0;
    bool seen = false;
};

struct BufferSlot {
    ALuint buffer = 0;
    // Weak, so the cached buffer does not keep its clip alive; once the clip is gone the buffer is
    // deleted.
    std::weak_ptr<AudioClip> clip;
};

// The scene's axes are left-handed (z forward, x right); OpenAL's are right-handed, so z turns over.
void SetVector(ALuint source, ALenum param, Vector3 v) { alSource3f(source, param, v.x, v.y, -v.z); }

}  // namespace

struct AudioMixer::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::uint64_t, SourceSlot> sources;
    std::unordered_map<std::uint64_t, BufferSlot> buffers;

    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Apply(SourceSlot& slot, const Voice& voice);
    void DropUnseen();
    void DropExpiredBuffers();
};

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {
    impl_->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!impl_->device) {
        error_ = "the loopback audio device could not be opened";
        return;
    }
    if (!alcIsRenderFormatSupportedSOFT(impl_->device, kSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error_ = "the loopback audio device cannot render 44.1 kHz float stereo";
        return;
    }
    // Plain stereo panning, no head-related filtering and none of the library's own limiting: levels stay
    // as set up to our own output limiter, which meters what it does.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE, 0};
    impl_->context = alcCreateContext(impl_->device, attributes);
    if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
        error_ = "the audio mixing context could not be made";
        return;
    }
    // Gain is min / (min + rolloff * (distance - min)), with distance held between min and max.
    // With min 1, rolloff 1 and max 500, a voice 4 units away plays at 1/4, and none falls below
    // 1/500.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    ok_ = true;
}

AudioMixer::~AudioMixer() {
    if (impl_->context) {
        alcMakeContextCurrent(impl_->context);
        // Sources go before buffers, since AL refuses to delete a buffer still attached to a
        // source. The context is then released and destroyed before its device is closed.
        for (auto& [key, slot] : impl_->sources) alDeleteSources(1, &slot.source);
        for (auto& [key, slot] : impl_->buffers) alDeleteBuffers(1, &slot.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl_->context);
    }
    if (impl_->device) alcCloseDevice(impl_->device);
}

ALuint AudioMixer::Impl::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.buffer;
    BufferSlot slot;
    alGenBuffers(1, &slot.buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    alBufferData(slot.buffer, format, clip->data().data(),
                 static_cast<ALsizei>(clip->data().size() * sizeof(float)), clip->frequency());
    slot.clip = clip;
    buffers.emplace(clip->id(), slot);
    return slot.buffer;
}

void AudioMixer::Impl::Apply(SourceSlot& slot, const Voice& voice) {
    const ALuint s = slot.source;
    alSourcef(s, AL_GAIN, std::max(voice.gain, 0.0f));
    // AL wants a positive pitch; a voice at pitch 0 is held silent instead.
    alSourcef(s, AL_PITCH, std::clamp(voice.pitch, 0.001f, 10.0f));
    // Must follow the gain set above, or the voice would sound at the minimum pitch of 0.001.
    if (voice.pitch <= 0.0f) alSourcef(s, AL_GAIN, 0.0f);
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    alSourcei(s, AL_SOURCE_RELATIVE, voice.relative ? AL_TRUE : AL_FALSE);
    SetVector(s, AL_POSITION, voice.relative ? Vector3::zero() : voice.position);
    SetVector(s, AL_VELOCITY, voice.relative ? Vector3::zero() : voice.velocity);
    alSourcef(s, AL_ROLLOFF_FACTOR, voice.relative ? 0.0f : voice.rolloff);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(voice.minDistance, 0.001f));
    alSourcef(s, AL_MAX_DISTANCE, std::max(voice.maxDistance, voice.minDistance));
    // A voice is restarted only when its generation or clip changes; otherwise it plays on from
    // where AL has it. The source is stopped first because AL does not allow a buffer change while
    // it plays, and an offset set on a stopped source takes effect at the next play.
    if (slot.generation != voice.generation || slot.clipId != voice.clip->id()) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
        alSourcef(s, AL_SEC_OFFSET, std::max(voice.offset, 0.0f));
        alSourcePlay(s);
        slot.generation = voice.generation;
        slot.clipId = voice.clip->id();
    }
    // Only playing and paused sources are switched, so a voice that has run out is not started
    // again. A voice first listed as paused is held here before any sample is rendered, so it
    // waits at its offset.
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (voice.paused && state == AL_PLAYING) alSourcePause(s);
    if (!voice.paused && state == AL_PAUSED) alSourcePlay(s);
}

void AudioMixer::Impl::DropUnseen() {
    for (auto it = sources.begin(); it != sources.end();) {
        if (it->second.seen) {
            it->second.seen = false;
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = sources.erase(it);
    }
}

void AudioMixer::Impl::DropExpiredBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
    }
}

void AudioMixer::Render(const Listener& listener, const std::vector<Voice>& voices, int frames,
                        std::vector<float>& out) {
    // Filled with silence first, so out has the right size and content even when the mixer is not
    // ok.
    out.assign(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!ok_) return;
    alcMakeContextCurrent(impl_->context);
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[] = {listener.forward.x, listener.forward.y, -listener.forward.z,
                                   listener.up.x,      listener.up.y,      -listener.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(listener.gain, 0.0f));
    for (const Voice& voice : voices) {
        if (!voice.clip) continue;
        // Keys must differ within one list, as two voices with the same key would share one
        // source.
        auto [it, made] = impl_->sources.try_emplace(voice.key);
        if (made) alGenSources(1, &it->second.source);
        it->second.seen = true;
        impl_->Apply(it->second, voice);
    }
    // Sources go first: a dropped one may still hold a buffer that is about to be deleted.
    impl_->DropUnseen();
    impl_->DropExpiredBuffers();
    if (frames <= 0) return;
    alcRenderSamplesSOFT(impl_->device, out.data(), frames);
    limiter_.Process(out);
}

}  // namespace engine
