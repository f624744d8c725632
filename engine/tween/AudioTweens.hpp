// Shortcut tweens of an audio source: its pitch and its volume.
#pragma once

#include <memory>

#include "engine/tween/Tween.hpp"

namespace engine {

class AudioSource;

// Like the other shortcuts: targeted at the source (they stop silently once it is destroyed), from the
// current value at the first step to the end value.

std::shared_ptr<Tween> DOPitch(AudioSource& source, float endPitch, float duration);
/// The source's volume.
std::shared_ptr<Tween> DOFade(AudioSource& source, float endVolume, float duration);

}  // namespace engine
