// The sky's weather: fades the dome's clouds, atmosphere and fog towards the weather of a rain level.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {
class SkyDome;
}

/// On the sky dome's object. A change fades for 2 x FadeTime real seconds, then writes the targets.
class SkyWeatherManager : public engine::Behaviour {
public:
    enum class CloudType { None = 0, Few = 1, Scattered = 2, Broken = 3, Overcast = 4 };
    enum class AtmosphereType { Clear = 0, Storm = 1, Dust = 2, Fog = 3 };

    engine::Ref<engine::SkyDome> sky;
    float FadeTime = 10.0f;
    /// True while a fade runs; shared by every instance.
    static inline bool fade = false;
    CloudType Clouds = CloudType::None;
    AtmosphereType Atmosphere = AtmosphereType::Clear;
    float cloudOpacityMax = 1.0f, cloudBrightnessMax = 1.0f, atmosphereBrightnessMax = 1.0f;
    float cloudOpacity = 1.0f, cloudCoverage = 0.5f, cloudBrightness = 1.0f, atmosphereFog = 0.0f,
          atmosphereBrightness = 1.0f;

    void Start() override;
    void Update() override;
    void ChangeWeather(CloudType cloud, AtmosphereType atmosphere);

private:
    engine::Routine EndFade();
};
