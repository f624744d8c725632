// A track scene's hand-over to the sprite minimap: this track's tile, while the route drives on it.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

class MinimapUI;
class RouteSceneController;
class RouteSceneData;

/// Sits on a track's "SceneData". Once the route's current track is this one and the bus is there, it
/// sets the driving interface's sprite minimap to this track's tile of "Minimap/MinimapData", tracking
/// the bus, and raises its load flag; then it has nothing more to do.
class TrackMinimapTile : public engine::Behaviour {
public:
    /// The tile's id: the track scene's name.
    std::string track;

    void Update() override;

    bool handedOver() const { return handedOver_; }

private:
    engine::Ref<RouteSceneController> controller_;
    engine::Ref<MinimapUI> minimap_;
    engine::Ref<RouteSceneData> sceneData_;
    bool handedOver_ = false;
    int framesToSearch_ = 0;
};
