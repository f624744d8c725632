/*
 * Animates one float field of an audio source by passing a getter and a setter to Tweens::To,
 * which registers the tween with the frame loop. The two public functions differ only in the field
 * their lambdas touch; SourceTween supplies the rest.
 */
#include "engine/tween/AudioTweens.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

namespace {

template <class Get, class Set>
std::shared_ptr<Tween> SourceTween(AudioSource& source, float end, float duration, Get get, Set set) {
    // The lambdas outlive this call, so they hold a Ref and look the source up at each use.
    Ref<AudioSource> ref(&source);
    auto tween = Tweens::To<float>(
        [ref, get]() -> float {
            AudioSource* live = ref.get();
            return live ? get(*live) : 0.0f;
        },
        [ref, set](float value) {
            if (AudioSource* live = ref.get()) set(*live, value);
        },
        end, duration);
    return tween->SetTarget(&source);
}

}  // namespace

std::shared_ptr<Tween> DOPitch(AudioSource& source, float endPitch, float duration) {
    return SourceTween(
        source, endPitch, duration, [](AudioSource& s) { return s.pitch; },
        [](AudioSource& s, float p) { s.pitch = p; });
}

std::shared_ptr<Tween> DOFade(AudioSource& source, float endVolume, float duration) {
    return SourceTween(
        source, endVolume, duration, [](AudioSource& s) { return s.volume; },
        [](AudioSource& s, float v) { s.volume = v; });
}

}  // namespace engine
