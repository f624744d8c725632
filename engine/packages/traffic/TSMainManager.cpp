// The lane-graph manager and the registry of lane templates readable without building them.
#include "engine/packages/traffic/TSMainManager.hpp"

#include <map>
#include <mutex>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"

namespace engine {

namespace {

// Gives indexed access to the lanes of a track and keeps a shared table of lane templates. The
// lookups build on one another, from lane to connector to point list to point, so a bad index at
// any level ends as a null pointer. Registering a template puts one immutable lane set both in the
// table and in the object builder, which copies it for each object it makes.
struct TemplateLanes {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const TSLaneData>, std::less<>> byPath;
};

TemplateLanes& Registry() {
    static TemplateLanes registry;
    return registry;
}

}  // namespace

void TSMainManager::SetLanes(std::vector<TSLane> value) {
    if (data) {
        data->lanes = std::move(value);
    } else {
        lanes = std::move(value);
    }
}

// Unset links are -1, so they can be passed in unchecked. The pointer is good until the lane
// vector is replaced or resized.
TSLane* TSMainManager::Lane(int lane) {
    auto& all = Lanes();
    if (lane < 0 || static_cast<std::size_t>(lane) >= all.size()) return nullptr;
    return &all[static_cast<std::size_t>(lane)];
}

TSLaneConnector* TSMainManager::Connector(int lane, int connector) {
    TSLane* l = Lane(lane);
    if (!l || connector < 0 || static_cast<std::size_t>(connector) >= l->connectors.size()) return nullptr;
    return &l->connectors[static_cast<std::size_t>(connector)];
}

std::vector<TSPoints>* TSMainManager::PointsOf(int lane, int connector) {
    if (connector < 0) {
        TSLane* l = Lane(lane);
        return l ? &l->points : nullptr;
    }
    TSLaneConnector* c = Connector(lane, connector);
    return c ? &c->points : nullptr;
}

TSPoints* TSMainManager::Point(const TSPointRef& ref) {
    std::vector<TSPoints>* points = PointsOf(ref.lane, ref.connector);
    if (!points || ref.pointIndex < 0 || static_cast<std::size_t>(ref.pointIndex) >= points->size()) return nullptr;
    return &(*points)[static_cast<std::size_t>(ref.pointIndex)];
}

// This changes the network side alone: the lists of held points in TSNavigation stay as they are,
// and its Holds() turns false for them.
void TSMainManager::ClearReservations() {
    for (TSLane& lane : Lanes()) {
        for (TSPoints& p : lane.points) {
            p.reservationID = 0;
            p.carwhoReserved = nullptr;
        }
        for (TSLaneConnector& c : lane.connectors) {
            c.connectorReservedByTrafficLight = false;
            c.remainingGreenLightTime = -1.0f;
            for (TSPoints& p : c.points) {
                p.reservationID = 0;
                p.carwhoReserved = nullptr;
            }
        }
    }
}

void TSMainManager::RegisterTemplate(const std::string& path, TSLaneData lanes,
                                     std::function<void(GameObject&)> decorate) {
    auto shared = std::make_shared<const TSLaneData>(std::move(lanes));
    {
        // The lock ends with this block, so Resources is called without it. Registering a path
        // again replaces its entry.
        std::lock_guard lock(Registry().mutex);
        Registry().byPath[path] = shared;
    }
    Resources::RegisterTemplate(path, [shared, decorate](GameObject& root) {
        auto* manager = root.AddComponent<TSMainManager>();
        manager->data = std::make_shared<TSLaneData>(*shared);
        if (decorate) decorate(root);
    });
}

// The caller shares ownership, so the lanes it received stay valid when the path is registered
// again.
std::shared_ptr<const TSLaneData> TSMainManager::ReadTemplate(std::string_view path) {
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().byPath.find(path);
    return it == Registry().byPath.end() ? nullptr : it->second;
}

}  // namespace engine
