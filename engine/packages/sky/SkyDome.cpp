/*
 * Turns the hour, clouds, fog and brightness into a sky colour and light factors, and applies them
 * to each frame through a shader callback registered while the dome is enabled. The clock only
 * moves the dome's hour on; everything else is derived from the current fields when a frame is
 * shaded, so changes need no notification.
 */
#include "engine/packages/sky/SkyDome.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

namespace {

// Eases from 0 to 1 with a flat slope at both ends; the edges must differ, since their distance is
// the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The share of cloud that hides the sun: thick, wide cover takes up to 60 % of it.
float CloudShade(const SkyDome::CloudParameters& clouds) {
    // The default coverage 0.5 and opacity 1 hide 0.3 of the sun.
    return 0.6f * std::clamp(clouds.Coverage, 0.0f, 1.0f) * std::clamp(clouds.Opacity, 0.0f, 1.0f);
}

}  // namespace

float SkyDome::Daylight() const {
    const float h = Cycle.Hour;
    // Dawn's rise times dusk's fall: hour 6 and hour 19 both give 0.5, noon gives 1.
    return Smooth(5.0f, 7.0f, h) * (1.0f - Smooth(18.0f, 20.0f, h));
}

float SkyDome::SunFactor() const {
    return Daylight() * std::max(Day.LightIntensity, 0.0f) * (1.0f - CloudShade(Clouds));
}

float SkyDome::AmbientFactor() const {
    const float night = 0.2f;
    // Night keeps a floor of 0.2, so ambient light does not vanish with the sun.
    return (night + (1.0f - night) * Daylight()) * std::max(Day.AmbientMultiplier, 0.0f) *
           std::max(Atmosphere.Brightness, 0.0f);
}

Color SkyDome::SkyColor() const {
    const float day = Daylight();
    Color c = Mix(nightColor, Scale(dayColor, std::max(Day.LightIntensity, 0.0f)), day);
    // Cloud and fog grey the sky, darker the less light there is.
    const float grey = std::clamp(CloudShade(Clouds) + 0.5f * Atmosphere.Fogginess, 0.0f, 1.0f);
    // The grey keeps a tenth of its brightness at night, so an overcast night is not fully black.
    c = Mix(c, Scale(fogColor, 0.1f + 0.9f * day * std::max(Day.LightIntensity, 0.0f)), grey);
    // Cloud brightness has a mild effect: 0 scales by 0.75, 1 by 1 and 2 or more by 1.25.
    c = Scale(c, std::clamp(Clouds.Brightness, 0.0f, 2.0f) * 0.25f + 0.75f);
    c = Scale(c, std::max(Atmosphere.Brightness, 0.0f));
    c.r = std::min(c.r, 1.0f);
    c.g = std::min(c.g, 1.0f);
    c.b = std::min(c.b, 1.0f);
    c.a = 1.0f;
    return c;
}

void SkyDome::Shade(DrawFrame& frame) const {
    frame.background = SkyColor();
    // A flash (atmosphere brightness above 1) lights the ground as well as the sky.
    const float flash = std::max(Atmosphere.Brightness - 1.0f, 0.0f);
    // Added rather than multiplied, so a flash lights the ground even at night, when the sun
    // factor is 0.
    const float sun = SunFactor() + flash;
    for (DrawLight& light : frame.lights) {
        if (light.type == LightType::Directional) light.intensity *= sun;
    }
    const float ambient = AmbientFactor();
    frame.ambient = {frame.ambient.r * ambient, frame.ambient.g * ambient, frame.ambient.b * ambient, frame.ambient.a};
    if (Atmosphere.Fogginess > 0.0f) {
        // Weather fog closes in from 400 m (none) to 80 m (thick), unless the scene's fog is nearer.
        const float end = 400.0f - 320.0f * std::clamp(Atmosphere.Fogginess, 0.0f, 1.0f);
        if (!frame.fog || end < frame.fogEnd) {
            frame.fogStart = frame.fog ? std::min(frame.fogStart, end * 0.25f) : end * 0.25f;
            frame.fogEnd = end;
        }
        frame.fog = true;
        frame.fogColor = frame.background;
    } else if (frame.fog) {
        frame.fogColor = Mix(frame.fogColor, frame.background, 0.5f);
    }
}

void SkyDome::OnEnable() {
    // The callback holds this dome's address, so it must be cleared before the dome goes away.
    Graphics::SetFrameShader(this, [this](DrawFrame& frame) { Shade(frame); });
}

void SkyDome::OnDisable() { Graphics::ClearFrameShader(this); }

void SkyDome::OnDestroy() { Graphics::ClearFrameShader(this); }

void SkyClock::Start() {
    if (sky == nullptr) sky = GetComponent<SkyDome>();
}

void SkyClock::Update() { Advance(Time::deltaTime()); }

void SkyClock::Advance(float seconds) {
    if (!ProgressTime || sky == nullptr || DayLengthInMinutes <= 0.0f) return;
    // At 30 minutes a day, 75 seconds move the sky on by one hour.
    float hour = sky->Cycle.Hour + seconds * 24.0f / (DayLengthInMinutes * 60.0f);
    // The remainder handles steps longer than a day too.
    if (hour >= 24.0f) hour = std::fmod(hour, 24.0f);
    sky->Cycle.Hour = hour;
}

}  // namespace engine
