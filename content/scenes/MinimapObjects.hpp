// The minimap's objects in the gameplay scene: its camera, its line drawing and its controller.
#pragma once

class MinimapController;

/// Builds "Minimap" in the scene being built: an orthographic camera rendering into a texture, the road
/// line template, the default and guidance path lines and the controller that reads each track's
/// lane-network object "SceneObjects/<track>/TrafficLanes". Everything the minimap draws is on its own
/// layer, which only its camera sees.
class MinimapObjects {
public:
    static constexpr int kLayer = 13;
    static constexpr const char* kLaneObject = "TrafficLanes";
    static constexpr const char* kPlayerIconTemplate = "Minimap/PlayerIcon";

    static MinimapController& Build();
    /// The bit mask of every layer but the minimap's, for the other cameras.
    static constexpr int kOtherLayers = ~(1 << kLayer);
};
