/*
 * Plays one looping source and shapes it from the vehicle's inputs. Awake must run first, since it
 * finds or adds the source that OnEnable and Update use. Pitch is set outright in each Update,
 * while volume eases towards its target.
 */
#include "engine/vehicle/EngineSound.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

float EngineSound::TargetPitch() const {
    // A limit of zero or less means no limit. With the defaults, rpm 3000 is held at 2500 and
    // gives 2500 / 1200, about 2.08; rpm 300 gives 0.25, raised to 0.3.
    const float held = std::min(rpm, rpmLimit > 0.0f ? rpmLimit : rpm);
    return std::max(minPitch, clipRPM > 0.0f ? held / clipRPM : minPitch);
}

float EngineSound::TargetVolume() const { return (gas ? gasVolume : idleVolume) * (shifting ? shiftVolume : 1.0f); }

void EngineSound::Awake() {
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    if (!source) source = gameObject().AddComponent<AudioSource>();
    source->loop = true;
    source->dopplerLevel = 0.0f;
    source->volume = idleVolume;
    source_ = Ref<AudioSource>(source);
}

void EngineSound::OnEnable() {
    AudioSource* source = source_.get();
    if (!source || !loopClip) return;
    if (source->clip() != loopClip) source->SetClip(loopClip);
    if (!source->isPlaying()) source->Play();
}

void EngineSound::Update() {
    AudioSource* source = source_.get();
    if (!source) return;
    // Checked on each update, so a replaced clip or a stopped source starts again.
    if (loopClip && (source->clip() != loopClip || !source->isPlaying())) {
        if (source->clip() != loopClip) source->SetClip(loopClip);
        source->Play();
    }
    source->pitch = TargetPitch();
    // At response 8, a 0.02 s frame closes 0.16 of the gap. A 0.2 s frame would give 1.6 and
    // overshoot, so the step stops at 1.
    const float step = std::clamp(volumeResponse * Time::deltaTime(), 0.0f, 1.0f);
    source->volume += (TargetVolume() - source->volume) * step;
}

}  // namespace engine
