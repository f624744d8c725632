// The junction sign boards of a track scene, and its lane network as the minimap reads it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

/// Before the light-held junction of the sample road each direction has a board with one slot per
/// exit of its approach lane, filled by SignPostManager from the minimap's path. Call after the
/// track's lanes (TrackLanes::Build) under the same parent: it also registers those lanes as the
/// track's lane-network object "SceneObjects/<track>/TrafficLanes", which the minimap builds its road
/// graph from.
class TrackJunctionSigns {
public:
    static void Place(engine::Transform& parent, const std::string& trackName);
};
