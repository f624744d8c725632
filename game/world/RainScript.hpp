// The rain seen and heard at the level: its intensity and sound, and the sky's light and weather of the level.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Material;
class ParticleSystem;
}  // namespace engine
class RainGenerator;

/// Active only while it rains (the schedule switches its object). Applies the level of the schedule's
/// state when a rain starts.
class RainScript : public engine::Behaviour {
public:
    engine::Ref<RainGenerator> rainmaker;
    engine::Ref<engine::Camera> Camera;
    bool FollowCamera = true;
    engine::Ref<engine::AudioSource> CurrentAudio;
    std::shared_ptr<engine::AudioClip> RainSoundLight, RainSoundMedium, RainSoundHeavy;
    float RainIntensity = 0.0f;
    /// Falling rain, splashes and mist; each may be absent.
    engine::Ref<engine::ParticleSystem> RainFallParticleSystem, RainExplosionParticleSystem, RainMistParticleSystem;
    float RainMistThreshold = 0.5f;
    float RainHeight = 25.0f;
    float RainForwardOffset = -7.0f;
    float RainMistHeight = 3.0f;
    /// Per-instance copies made at each level change.
    std::shared_ptr<engine::Material> rainMaterial, rainExplosionMaterial, rainMistMaterial;
    bool rainon = false;

    /// Applies the level of `rainmaker->state`.
    void TimeToRain();
    void Update() override;
    void OnDisable() override;

private:
    void ResetSystems();
    void CheckRainChange();
    void PlaceRain();
    /// Drops on the player bus's windscreen while it rains at a level, none once it stops.
    void WetWindscreen(bool raining) const;
};
