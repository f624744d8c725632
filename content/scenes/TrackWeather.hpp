// What the sky and weather need on the sample tracks and the bus: street lights, night-only objects, station roofs, rain particles and the bus's roof detector.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class RainScript;

/// Every track gets street lamps along its road (lit, with their lamps glowing, from 20:00 to 06:00
/// through a `StreetLightController`) and lit windows shown at night (`OldSwitchLights`). A city
/// track also gets a roof on the "Roof" layer over its terminal's station area, 5.5 m up, which the
/// bus drives out under at the start of a route; its posts stand outside the kerb lanes.
class TrackWeather {
public:
    static constexpr const char* kStreetLightsName = "StreetLights";
    static constexpr const char* kStationRoofName = "StationRoof";
    /// The station roof's slab: centre and size.
    static constexpr float kRoofHeight = 5.5f;
    static constexpr float kRoofCentreZ = 18.0f;
    static constexpr float kRoofLength = 20.0f;
    static constexpr float kRoofWidth = 26.0f;

    /// Places the track's lamps, night objects and (on a city track) its station roof under `parent`.
    static void Place(engine::Transform& parent, const std::string& trackName, bool isCity);
    /// Gives the day/night template's rain object its falling-rain and mist particle systems.
    static void AddRainParticles(engine::GameObject& rainObject, RainScript& rain);
    /// Gives the player's bus a roof detector with its ray from the windscreen.
    static void AddRoofDetector(engine::GameObject& bus);
};
