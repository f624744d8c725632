// A roadside sound (people by the road) that falls silent while the bus's horn sounds and after it.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// On an object with an audio source. Each horn the bus plays (or only `preference`, when set) stops the
/// sound at once; it plays again `silentTime` seconds of real time after the horn clip's length. Every
/// silence ends on its own timer: a horn during a silence restarts the sound when that horn's silence ends.
class OmTelolet : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> preference;
    float silentTime = 10.0f;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTelolet(const GameplayEvent::PlayTelolet& e);
    engine::Routine Silence(float seconds);
};
