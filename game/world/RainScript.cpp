/*
 * Turns the schedule's rain level into what is seen and heard. TimeToRain looks up the level's
 * values, sets the clip, sky light and weather, then resets the particle systems and lets
 * CheckRainChange start them at rates scaled by the intensity. From then on Update keeps the
 * emitters with the camera that draws and the drops on the player's bus, until OnDisable silences
 * the sound and dries the windscreen. The level is read from `rainmaker->state`, which must
 * therefore be set before TimeToRain is called.
 */
#include "game/world/RainScript.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/GameController.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/SkyWeatherManager.hpp"

namespace {

struct Level {
    float intensity;
    float light;
    float ambient;
    SkyWeatherManager::CloudType cloud;
    SkyWeatherManager::AtmosphereType atmosphere;
};

// Harder rain means higher intensity and less sky light. Stop, like a value outside the
// enumeration, leaves the switch and gets the dry values at the end.
Level LevelOf(RainLevel state) {
    using C = SkyWeatherManager::CloudType;
    using A = SkyWeatherManager::AtmosphereType;
    switch (state) {
        case RainLevel::RainLight: return {0.55f, 0.7f, 0.8f, C::Scattered, A::Dust};
        case RainLevel::RainMedium: return {0.75f, 0.5f, 0.6f, C::Broken, A::Fog};
        case RainLevel::RainHeavy: return {0.9f, 0.3f, 0.4f, C::Overcast, A::Storm};
        case RainLevel::Stop: break;
    }
    return {0.0f, 1.0f, 1.0f, C::None, A::Clear};
}

engine::ParticleSystemRenderer* RendererOf(engine::ParticleSystem& system) {
    return system.gameObject().GetComponent<engine::ParticleSystemRenderer>();
}

/// Emission off (and the renderer off unless `keepRenderer`), and a fresh copy of its material with `keyword`.
std::shared_ptr<engine::Material> Reset(engine::ParticleSystem* system, bool keepRenderer, const char* keyword) {
    if (system == nullptr) return nullptr;
    system->emission.enabled = false;
    engine::ParticleSystemRenderer* renderer = RendererOf(*system);
    if (renderer == nullptr) return nullptr;
    if (!keepRenderer) renderer->SetEnabled(false);
    const std::shared_ptr<engine::Material> shared = renderer->sharedMaterial();
    if (shared == nullptr) return nullptr;
    // The keyword goes on a copy so that other users of the shared material keep theirs. On a
    // later call the source is the previous copy, which is freed once the renderer and the field
    // holding it have moved on.
    auto copy = std::make_shared<engine::Material>(*shared);
    copy->EnableKeyword(keyword);
    renderer->SetSharedMaterial(copy);
    return copy;
}

/// Renderer and emission on at `rate` a second, playing.
void StartEmitting(engine::ParticleSystem& system, float rate) {
    if (engine::ParticleSystemRenderer* renderer = RendererOf(system)) renderer->SetEnabled(true);
    system.emission.enabled = true;
    // A system that is already playing is not started again; only its rate changes.
    if (!system.isPlaying()) system.Play();
    system.emission.rateOverTime = rate;
}

// The rate at which the live particles level off at maxParticles: 1000 particles living 2 seconds
// need 500 a second, and light rain takes 0.55 of that, 275. A lifetime of 0 gives 0 instead of a
// division by zero.
float FullRate(const engine::ParticleSystem& system) {
    return system.startLifetime > 0.0f ? static_cast<float>(system.maxParticles) / system.startLifetime : 0.0f;
}

}  // namespace

void RainScript::TimeToRain() {
    if (Camera == nullptr) Camera = engine::Camera::main();
    if (rainmaker == nullptr) return;
    const Level level = LevelOf(rainmaker->state);
    RainIntensity = level.intensity;
    std::shared_ptr<engine::AudioClip> sound;
    if (rainmaker->state == RainLevel::RainLight) sound = RainSoundLight;
    if (rainmaker->state == RainLevel::RainMedium) sound = RainSoundMedium;
    if (rainmaker->state == RainLevel::RainHeavy) sound = RainSoundHeavy;
    // The clip has to be in place before CheckRainChange restarts the source. A level without a
    // sound of its own keeps the clip already set.
    if (CurrentAudio != nullptr && sound) CurrentAudio->SetClip(sound);
    DayNightController* tod = rainmaker->todParent.get();
    if (tod != nullptr && tod->sky != nullptr) {
        tod->sky->Day.LightIntensity = level.light;
        tod->sky->Day.AmbientMultiplier = level.ambient;
    }
    if (rainmaker->weather != nullptr) rainmaker->weather->ChangeWeather(level.cloud, level.atmosphere);
    // The reset must come first: it switches emission and the fall and mist renderers off, and
    // CheckRainChange switches them on again. The other way round the rain would stay invisible.
    ResetSystems();
    CheckRainChange();
}

void RainScript::ResetSystems() {
    rainMaterial = Reset(RainFallParticleSystem.get(), false, "SOFTPARTICLES_OFF");
    // The splashes keep their renderer; nothing turns their emission on again.
    rainExplosionMaterial = Reset(RainExplosionParticleSystem.get(), true, "SOFTPARTICLES_OFF");
    rainMistMaterial = Reset(RainMistParticleSystem.get(), false, "SOFTPARTICLES_ON");
}

void RainScript::CheckRainChange() {
    // Of the intensities in LevelOf only the 0 of Stop falls below this limit; the lightest rain
    // has 0.55.
    if (RainIntensity <= 0.01f) {
        if (CurrentAudio != nullptr) CurrentAudio->Stop();
        for (engine::ParticleSystem* system : {RainFallParticleSystem.get(), RainMistParticleSystem.get()}) {
            if (system == nullptr) continue;
            system->emission.enabled = false;
            system->Stop();
        }
        WetWindscreen(false);
        return;
    }
    if (CurrentAudio != nullptr) {
        // Stopped first so that the sound of the new level starts afresh, after a delay of about
        // 0.00002 seconds.
        CurrentAudio->Stop();
        CurrentAudio->PlayDelayed(1.0f / 44100.0f);
    }
    if (RainFallParticleSystem != nullptr) StartEmitting(*RainFallParticleSystem, FullRate(*RainFallParticleSystem) * RainIntensity);
    if (RainMistParticleSystem != nullptr) {
        // Mist grows with the square of the intensity. From a full rate of 100, medium rain gives
        // 0.75 * 0.75 * 100 = 56.25 and heavy rain 81. Below the threshold the system still plays,
        // but at rate 0.
        const float rate = RainIntensity < RainMistThreshold
                               ? 0.0f
                               : RainIntensity * (FullRate(*RainMistParticleSystem) * RainIntensity);
        StartEmitting(*RainMistParticleSystem, rate);
    }
    rainon = true;
    WetWindscreen(true);
}

void RainScript::WetWindscreen(bool raining) const {
    // The bus is looked up on each call, so a replaced bus is found without any registration. With
    // no bus or no effects component nothing happens.
    GameController* gc = GameController::Instance();
    engine::GameObject* bus = gc != nullptr ? gc->playerBus.get() : nullptr;
    auto* effects = bus != nullptr ? bus->GetComponent<ZORVEKVehicleVisualEffects>() : nullptr;
    if (effects == nullptr) return;
    effects->isRainDropped = raining;
    // The drop state is the level as a number, 3 for heavy rain, and 0 when dry.
    effects->rainDropState = raining && rainmaker != nullptr ? static_cast<int>(rainmaker->state) : 0;
}

void RainScript::Update() {
    // A camera switched off since the level change (the bus's camera modes are cameras of their own)
    // no longer shows the rain: follow the one that draws now.
    if (Camera != nullptr && !Camera->isActiveAndEnabled()) {
        // With no main camera to switch to, the old one is kept.
        if (engine::Camera* main = engine::Camera::main()) Camera = main;
    }
    if (rainmaker == nullptr || rainmaker->state == RainLevel::Stop || !rainon || Camera == nullptr) return;
    // A bus that spawns while it rains (each track brings its own) gets its drops from here.
    WetWindscreen(true);
    PlaceRain();
}

void RainScript::PlaceRain() {
    using Shape = engine::ParticleSystemShapeType;
    engine::ParticleSystem* fall = RainFallParticleSystem.get();
    engine::ParticleSystem* mist = RainMistParticleSystem.get();
    if (!FollowCamera) {
        if (fall != nullptr) fall->shape.shapeType = Shape::Box;
        if (mist != nullptr) {
            mist->shape.shapeType = Shape::Box;
            const engine::Vector3 base = fall != nullptr ? fall->transform().position() : transform().position();
            // The mist hangs below the fall emitter by the difference of the two heights, 3 - 25 =
            // -22 by default. Without a fall system this object's position is the base.
            mist->transform().SetPosition(base + engine::Vector3{0.0f, RainMistHeight - RainHeight, 0.0f});
        }
        return;
    }
    // The rain's emitter rides above and a little behind the camera, turned to its heading.
    engine::Transform& camera = Camera->transform();
    // Only the heading is taken, so looking up or down does not tilt the rain.
    const engine::Vector3 heading{0.0f, camera.eulerAngles().y, 0.0f};
    // Without a fall system this object itself is moved.
    engine::Transform& emitter = fall != nullptr ? fall->transform() : transform();
    emitter.SetPositionAndRotation(camera.position(), engine::Quaternion::Euler(heading));
    // Needs the rotation set just before, as up and forward are read from the turned emitter. With
    // the camera at (0, 2, 0) and heading 0 the defaults put it at (0, 27, -7).
    emitter.SetPosition(emitter.position() + emitter.up() * RainHeight + emitter.forward() * RainForwardOffset);
    if (fall != nullptr) fall->shape.shapeType = Shape::Cone;
    if (mist != nullptr) {
        mist->shape.shapeType = Shape::Hemisphere;
        mist->transform().SetPosition(camera.position() + engine::Vector3{0.0f, RainMistHeight, 0.0f});
    }
}

void RainScript::OnDisable() {
    if (CurrentAudio != nullptr) CurrentAudio->Stop();
    // The schedule switches the rain off when it stops: the windscreen dries.
    WetWindscreen(false);
}
