#include "game/world/RainScript.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/Camera.hpp"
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
    if (CurrentAudio != nullptr && sound) CurrentAudio->SetClip(sound);
    DayNightController* tod = rainmaker->todParent.get();
    if (tod != nullptr && tod->sky != nullptr) {
        tod->sky->Day.LightIntensity = level.light;
        tod->sky->Day.AmbientMultiplier = level.ambient;
    }
    if (rainmaker->weather != nullptr) rainmaker->weather->ChangeWeather(level.cloud, level.atmosphere);
    if (RainIntensity <= 0.01f) {
        if (CurrentAudio != nullptr) CurrentAudio->Stop();
        return;
    }
    if (CurrentAudio != nullptr) {
        CurrentAudio->Stop();
        CurrentAudio->PlayDelayed(1.0f / 44100.0f);
    }
    rainon = true;
}

void RainScript::Update() {
    if (rainmaker == nullptr || rainmaker->state == RainLevel::Stop || !rainon || Camera == nullptr) return;
    if (!FollowCamera) return;
    // The rain's emitter rides above and a little behind the camera, turned to its heading.
    engine::Transform& camera = Camera->transform();
    const engine::Vector3 heading{0.0f, camera.eulerAngles().y, 0.0f};
    transform().SetPositionAndRotation(camera.position(), engine::Quaternion::Euler(heading));
    transform().SetPosition(transform().position() + transform().up() * RainHeight +
                            transform().forward() * RainForwardOffset);
}

void RainScript::OnDisable() {
    if (CurrentAudio != nullptr) CurrentAudio->Stop();
}
