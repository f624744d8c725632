// The services beside the sample roads: toll and ferry-port gates and gas stations, and the fuel dialog.
#pragma once

#include <string>

class UIController;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Toll tracks ("Toll_...") get a paying toll gate and ferry-port tracks ("Port_...") a paying port
/// gate across the road at the track's middle, each with a paying area 20 m to either side, so that
/// a bus coming from either end halts in it before the barrier, and an approach on each direction's
/// lanes where the traffic cars its closed arm stops stand. Every other road between two cities
/// gets a gas station on the road 45 m from its "G-01" end, with its pump labels and camera points.
/// Every track also gets its passenger stops (TrackStations).
class TrackServices {
public:
    /// The gate's trigger across the road and the half length of its paying area.
    static constexpr float kGateZ = 100.0f;
    static constexpr float kPayingHalfLength = 20.0f;
    /// The gate's trigger: across every lane (with the room of a car moved aside for the horn) and
    /// this far before and behind the barrier. A deeper trigger would hold an oncoming car in front of
    /// a bus waiting at the barrier, and the two would wait for each other.
    static constexpr float kGateWidth = 30.0f;
    static constexpr float kGateHalfDepth = 0.5f;
    /// How far before the barrier the approach of each direction reaches: a car stopped by the closed
    /// arm stands with its front at most one lane point spacing and a half metre before it.
    static constexpr float kApproachDepth = 6.0f;
    static constexpr float kStationZ = 65.0f;

    /// Places the services of the track `trackName` under the track's root.
    static void Place(engine::Transform& parent, const std::string& trackName, bool isCity);
    /// The fuel dialog of the driving interface, inactive, as `ui.fuelMenu`.
    static void BuildFuelMenu(UIController& ui, engine::GameObject& root);
};
