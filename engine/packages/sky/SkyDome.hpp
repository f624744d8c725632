// The sky dome and its clock: the hour of the day, daylight, clouds and atmosphere, and how they shade a frame.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"

namespace engine {

struct DrawFrame;

/// The sky of a scene. While enabled, the first enabled dome shades every frame the cameras draw: the
/// clear colour, the directional (sun) lights and the ambient light follow the hour, the day's light
/// multipliers, the cloud cover, the fog and the atmosphere brightness (a lightning flash raises it).
class SkyDome : public Behaviour {
public:
    struct CycleParameters {
        /// Hour of the day, 0 up to 24.
        float Hour = 12.0f;
    };
    struct DayParameters {
        float LightIntensity = 1.0f;
        float AmbientMultiplier = 1.0f;
    };
    struct CloudParameters {
        float Opacity = 1.0f;
        float Coverage = 0.5f;
        float Brightness = 1.0f;
    };
    struct AtmosphereParameters {
        float Fogginess = 0.0f;
        float Brightness = 1.0f;
    };

    CycleParameters Cycle;
    DayParameters Day;
    CloudParameters Clouds;
    AtmosphereParameters Atmosphere;
    /// Colour of the clear sky at noon and of the night sky.
    Color dayColor{0.46f, 0.64f, 0.88f, 1.0f};
    Color nightColor{0.015f, 0.02f, 0.05f, 1.0f};
    /// Colour the fog and an overcast sky tend to.
    Color fogColor{0.55f, 0.57f, 0.6f, 1.0f};

    /// 0 at night, 1 with the sun high; from the hour alone (dawn 5 to 7, dusk 18 to 20).
    float Daylight() const;
    /// How strongly the sun shines on the ground: daylight, day light intensity and cloud cover.
    float SunFactor() const;
    /// Scale of the ambient light: night floor, day ambient multiplier, atmosphere brightness.
    float AmbientFactor() const;
    /// The clear colour of the sky as it is now.
    Color SkyColor() const;
    /// Applies the sky to a frame about to be drawn (background, directional lights, ambient).
    void Shade(DrawFrame& frame) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// Advances a sky dome's hour while its progress switch is on; a full day lasts DayLengthInMinutes of game
/// time. The hour wraps from 24 to 0.
class SkyClock : public Behaviour {
public:
    bool ProgressTime = true;
    float DayLengthInMinutes = 30.0f;
    /// The dome it advances; the dome on the same object when empty at start.
    Ref<SkyDome> sky;

    void Start() override;
    void Update() override;
    /// Moves the hour on by `seconds` of game time.
    void Advance(float seconds);
};

}  // namespace engine
