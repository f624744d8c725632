// Builders of the sample track scenes: one per city and per road between cities of the sample catalogue.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

/// The track scenes that a route streams beside the gameplay scene, registered under the track
/// names of the catalogue resource "data/catalogue". Every track has one object tagged
/// "SceneData" with its gates, a flat road piece and a "RestorePoint" trigger. A city carries
/// the bus terminal "S-01" on the sample road's start and one road gate per neighbour; a road
/// between two cities has the gates "G-01" and "G-02", one towards each city.
///
/// The road gates lie on a circle of 80 m round (-120, 0, 100), beside the sample road, each
/// facing into its track: "G-01" at (-120, 0, 20) facing +z, "G-02" at (-120, 0, 180) facing -z
/// (the two ends of a straight road) and, on cities with three neighbours, "G-03" to the west
/// of the near end. A city's gate towards a neighbour is the one that neighbour's way enters by.
class TrackScenes {
public:
    static constexpr float kRoadX = -120.0f;
    static constexpr float kRoadWidth = 12.0f;
    static constexpr float kDeadZone = 2.0f;

    /// One road gate: its id and, on a city, the next city of a route that starts here and must not
    /// leave by this gate (the neighbour on the other side); empty on roads.
    struct GateLayout {
        std::string id;
        std::string isEntryDestScene;
    };
    struct TrackLayout {
        std::string name;
        bool isCity = false;
        std::vector<GateLayout> roadGates;
    };

    /// The sample tracks, cities first.
    static const std::vector<TrackLayout>& Tracks();
    static void Register();
    /// Builds the track `track` into the scene being built.
    static void Build(const TrackLayout& track);
};
