/*
 * Moves the sky from its present look to that of a chosen weather. Start reads the dome's own
 * values as full strength, ChangeWeather turns the two types into target values, Update eases the
 * dome towards them and EndFade writes them exactly. Start has to run before ChangeWeather, or the
 * targets are scaled from the default maxima instead of the dome's.
 */
#include "game/world/SkyWeatherManager.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/packages/sky/SkyDome.hpp"

void SkyWeatherManager::Start() {
    if (sky == nullptr) sky = GetComponent<engine::SkyDome>();
    if (sky == nullptr) return;
    cloudOpacity = cloudOpacityMax = sky->Clouds.Opacity;
    cloudCoverage = sky->Clouds.Coverage;
    cloudBrightness = cloudBrightnessMax = sky->Clouds.Brightness;
    atmosphereFog = sky->Atmosphere.Fogginess;
    atmosphereBrightness = atmosphereBrightnessMax = sky->Atmosphere.Brightness;
}

void SkyWeatherManager::ChangeWeather(CloudType cloud, AtmosphereType atmosphere) {
    Clouds = cloud;
    Atmosphere = atmosphere;
    switch (cloud) {
        case CloudType::None: cloudOpacity = 0.7f; cloudCoverage = 0.5f; break;
        case CloudType::Few: cloudOpacity = cloudOpacityMax; cloudCoverage = 0.1f; break;
        case CloudType::Scattered: cloudOpacity = cloudOpacityMax; cloudCoverage = 0.3f; break;
        case CloudType::Broken: cloudOpacity = cloudOpacityMax; cloudCoverage = 0.6f; break;
        case CloudType::Overcast: cloudOpacity = cloudOpacityMax; cloudCoverage = 1.0f; break;
    }
    // Back to full strength before the atmosphere is applied, so the dimming of an earlier storm
    // does not linger. Storm scales the maxima, not the current values, so two storms in a row
    // still give 0.3 and 0.5 of full.
    cloudBrightness = cloudBrightnessMax;
    atmosphereBrightness = atmosphereBrightnessMax;
    switch (atmosphere) {
        case AtmosphereType::Clear: atmosphereFog = 0.0f; break;
        case AtmosphereType::Storm:
            cloudBrightness = 0.3f * cloudBrightnessMax;
            atmosphereBrightness = 0.5f * atmosphereBrightnessMax;
            atmosphereFog = 1.0f;
            break;
        case AtmosphereType::Dust: atmosphereFog = 0.5f; break;
        case AtmosphereType::Fog: atmosphereFog = 1.0f; break;
    }
    fade = true;
    StartRoutine(EndFade());
}

engine::Routine SkyWeatherManager::EndFade() {
    // Update closes only a fraction of the gap per frame and so never quite arrives. After twice
    // FadeTime about 14 percent of the gap is left, which the writes below close.
    co_await engine::WaitForSecondsRealtime(2.0f * FadeTime);
    fade = false;
    if (sky == nullptr) co_return;
    sky->Clouds.Opacity = cloudOpacity;
    sky->Clouds.Coverage = cloudCoverage;
    sky->Clouds.Brightness = cloudBrightness;
    sky->Atmosphere.Fogginess = atmosphereFog;
    sky->Atmosphere.Brightness = atmosphereBrightness;
}

void SkyWeatherManager::Update() {
    if (!fade || sky == nullptr) return;
    // A 0.02 second frame with FadeTime 10 closes 0.002 of the remaining gap. A FadeTime of zero
    // or less jumps straight to the target instead of dividing by it, and the clamp stops a long
    // frame from overshooting.
    const float t = FadeTime <= 0.0f ? 1.0f : std::clamp(engine::Time::deltaTime() / FadeTime, 0.0f, 1.0f);
    auto toward = [t](float& value, float target) { value += (target - value) * t; };
    toward(sky->Clouds.Opacity, cloudOpacity);
    toward(sky->Clouds.Coverage, cloudCoverage);
    toward(sky->Clouds.Brightness, cloudBrightness);
    toward(sky->Atmosphere.Fogginess, atmosphereFog);
    toward(sky->Atmosphere.Brightness, atmosphereBrightness);
}
