// The lane-graph manager of a track: its lanes (own or from a lane data asset) and lookups into them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/packages/traffic/TSLanes.hpp"

namespace engine {

/// Lanes are authored data (see TSLaneBuilder). When `data` is set, `Lanes()` is its lane array and the
/// manager's own `lanes` are ignored.
class TSMainManager : public Behaviour {
public:
    std::vector<TSLane> lanes;
    std::shared_ptr<TSLaneData> data;
    float resolution = 4.0f;
    float resolutionConnectors = 2.3f;
    int defaultVehicleType = -1;
    bool junctionsProcessed = false;
    float scaleFactor = 1.0f;

    std::vector<TSLane>& Lanes() { return data ? data->lanes : lanes; }
    const std::vector<TSLane>& Lanes() const { return data ? data->lanes : lanes; }
    /// Writes the same place Lanes() reads.
    void SetLanes(std::vector<TSLane> value);

    /// Bounds-checked lookups: nullptr for an index out of range.
    TSLane* Lane(int lane);
    TSLaneConnector* Connector(int lane, int connector);
    TSPoints* Point(const TSPointRef& ref);
    /// The points of a lane (connector -1) or of one of its connectors; nullptr when out of range.
    std::vector<TSPoints>* PointsOf(int lane, int connector);

    /// Frees every point of the network and clears the light flags of every connector.
    void ClearReservations();

    /// Registers an object template at `path` whose root carries a manager with a copy of `lanes` (each
    /// instance reserves on its own copy). `decorate` may add more to the root. ReadTemplate gives the
    /// lanes of the path without building the template.
    static void RegisterTemplate(const std::string& path, TSLaneData lanes,
                                 std::function<void(GameObject&)> decorate = nullptr);
    /// The lanes registered at a template path, or nullptr.
    static std::shared_ptr<const TSLaneData> ReadTemplate(std::string_view path);
};

}  // namespace engine
