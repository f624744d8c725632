// A gate of a track scene: its portal, its road, how the route enters by it and its sign text.
#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

/// One gate of a track scene, authored in the scene's route data. The portal is the scene object
/// whose box collider the bus drives into: a trigger while the gate is open, solid once closed.
struct Gate {
    std::string id;
    float roadWidth = 0.0f;  ///< 0 for a gate without a road
    float deadZone = 0.0f;   ///< width of the road's middle strip
    engine::Vector3 position = engine::Vector3::zero();
    engine::Vector3 eulerAngles = engine::Vector3::zero();
    engine::Ref<engine::GameObject> portal;
    bool isEntry = false;
    std::string isEntryDestScene;  ///< the city id whose way enters the track here
    std::string departureMapID;
    engine::Vector3 activeEulerAngles = engine::Vector3::zero();
    std::string signPostText;

    /// Makes the portal's box collider a trigger again. Nothing without a portal or its box collider.
    void Open();
    /// Makes the portal's box collider solid. Nothing without a portal or its box collider.
    void Close();

private:
    void SetPortalTrigger(bool isTrigger);
};
