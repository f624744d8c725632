// The runner's traffic lights: the bus stops before a light that holds its way; what the lights saw.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"

class TSTrafficLight;

namespace engine {
class TSMainManager;
struct TSPoints;
}  // namespace engine

/// The junction lights of the track as a careful driver meets them. A light's stop line is the end of a
/// lane whose way into the junction the light holds; it governs the bus while the bus heads that way
/// beside the lane (within kAcross of the line's point). While the light shows red, or yellow with room
/// to stop, SpeedCap slows the bus to a stop short of the line; a yellow that comes when the bus is too
/// near to stop comfortably is driven through. Counts the bus's front crossing a stop line while its
/// light shows red, and the traffic cars that came to a stop because their road ends at a light.
class TrafficLightSteps {
public:
    explicit TrafficLightSteps(std::ostream& out) : out_(out) {}

    /// Call once after every engine frame.
    void Step();
    /// The highest speed the bus may drive at for the lights ahead (m/s); 0 means stop.
    float SpeedCap() const { return speedCap_; }
    /// Stop lines the bus's front crossed while their light showed red.
    int busCrossings() const { return busCrossings_; }
    /// Times a traffic car came to a stop at a light that held its road.
    int carStops() const { return carStops_; }
    /// Traffic cars that drove past a lane point while its light showed red (a junction's entry is counted
    /// apart).
    int carCrossings() const { return carCrossings_; }
    /// Whether the light of a lane of `network` shows red. A yellow holds the way too, but a car or the bus
    /// too near to stop when it comes drives on, as it should.
    static bool ShowsRed(engine::TSMainManager& network, int lane);

private:
    struct StopLine {
        std::pair<std::uintptr_t, int> key;
        const TSTrafficLight* light;
        engine::Vector3 at;
        engine::Vector3 way;
        /// A held lane point (not a junction, whose entry the traffic steps count): its lane and record.
        int lane;
        const engine::TSPoints* point;
    };
    static std::vector<StopLine> StopLines();
    void WatchBus(const std::vector<StopLine>& lines);
    /// The cap for one line ahead of the bus whose light holds it, `along` metres short of it at `speed`.
    float CapFor(const StopLine& line, float along, float speed);
    void CountCarStops();
    /// Cars whose front passed a lane point while a light held it.
    void CountCarCrossings(const std::vector<StopLine>& lines);

    std::ostream& out_;
    float speedCap_ = 1000.0f;
    int busCrossings_ = 0;
    int carStops_ = 0;
    int carCrossings_ = 0;
    /// Per car and held lane point: how far short of it the car's front was in the previous frame (m).
    std::map<std::pair<std::uintptr_t, std::pair<std::uintptr_t, int>>, float> carAlong_;
    /// Per stop line the bus heads for: how far short of it the bus's front was in the previous frame (m).
    std::map<std::pair<std::uintptr_t, int>, float> lastAlong_;
    /// Lines whose hold the driver has met, and whether it drives on through them (a yellow too near).
    std::map<std::pair<std::uintptr_t, int>, bool> goingOn_;
    /// Cars standing at a light now, counted once per stop.
    std::set<std::uintptr_t> standing_;
};
