// The runner's traffic steps: status of the traffic, one horn and one flash, collisions and red lights.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/TrafficLightSteps.hpp"
#include "content/TrafficPassing.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class GameObject;
class ScriptedInputSource;
}  // namespace engine

/// Once a second prints the number of traffic cars on the track and the nearest one's distance and
/// speed. Taps the horn once when a car going the same way is close ahead (and reports whether it moved
/// aside) and flashes the headlights once at an oncoming car (reporting whether it stopped). Counts
/// collisions (a traffic car's body box overlapping the bus's or another car's, once per meeting pair)
/// and red-light crossings (a car entering a junction connector while its light shows red), and cars driving
/// past a toll or port barrier whose arm is closed.
/// SpeedCap tells the driver to stop for a traffic car standing in the bus's way, as a driver would, and
/// at a light that holds the bus's way (TrafficLightSteps, which also counts the bus's red-light crossings
/// and the cars' stops at red).
class TrafficDriveSteps {
public:
    TrafficDriveSteps(engine::ScriptedInputSource& keys, std::ostream& out) : keys_(keys), out_(out) {}

    /// Sets the traffic density of the gameplay scene's traffic controller for this run ("none" switches
    /// traffic off); nothing without a level or before the gameplay scene is up.
    static void ApplyDensity(const std::optional<std::string>& level);

    /// The road the bus is about to drive (its driver's way ahead); cars on it are stopped short of as on
    /// the arc the bus steers. Empty: only the arc.
    void SetRoadAhead(std::vector<engine::Vector3> road) { roadAhead_ = std::move(road); }
    /// Call once after every engine frame.
    void Step(float dt);
    /// The highest speed the bus may drive at (m/s), for the cars and the lights ahead; 0 means stop.
    float SpeedCap() const { return std::min(speedCap_, lights_.SpeedCap()); }
    /// While the bus steers round a car that stands across its road waiting for it: the point to steer at
    /// instead of the road.
    std::optional<engine::Vector3> PassPoint() const { return passPoint_; }
    /// How far the bus can back up along the arc it steers before it meets a car (m, at most 14).
    float FreeBehind() const { return freeBehind_; }
    void PrintSummary() const;
    /// True once the bus has stood for a while before a car that itself waits for the bus (a flashed
    /// car, one meeting it head-on, one whose road the bus holds) too close to steer round it: the driver
    /// backs up to make room and then steers round. RoomTaken starts the wait again.
    bool WantsRoom() const { return heldByWaiterFor_ >= kWaitBeforeMakingRoom; }
    void RoomTaken() { heldByWaiterFor_ = 0.0f; }

    int collisions() const { return collisions_; }
    /// Cars that drove into a junction or past a lane point while its light showed red.
    int redLightCrossings() const { return redLights_ + lights_.carCrossings(); }
    /// Stop lines the bus drove over at red, and the times traffic cars stopped at a light.
    int busRedLightCrossings() const { return lights_.busCrossings(); }
    int stopsAtRed() const { return lights_.carStops(); }
    /// Traffic cars that drove past a toll or port gate's barrier while its arm was closed.
    int barrierCrossings() const { return barrierCrossings_; }
    /// The most traffic cars seen on a track at once.
    int mostCars() const { return mostCars_; }
    bool hornDone() const { return hornDone_; }
    bool flashDone() const { return flashDone_; }

private:
    void CountContacts();
    void CountRedLights();
    void CountBarrierCrossings();
    void Signal(float dt);
    void PrintStatus();
    void ReportFlash();
    void UpdateSpeedCap();

    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    float time_ = 0.0f;
    float nextStatus_ = 0.0f;
    float speedCap_ = 1000.0f;
    float freeBehind_ = 0.0f;
    /// Whether this frame's stop is for a car that waits for the bus, and for how long the bus has stood so.
    bool heldByWaiter_ = false;
    float heldByWaiterFor_ = 0.0f;
    static constexpr float kWaitBeforeMakingRoom = 2.0f;
    int collisions_ = 0;
    int redLights_ = 0;
    int barrierCrossings_ = 0;
    /// Per gate and car near it: how far beyond the barrier the car was in the previous frame (m), and
    /// whether the arm has opened while it came up.
    struct GatePassage {
        float along = 0.0f;
        bool letThrough = false;
    };
    std::map<std::pair<std::uintptr_t, std::uintptr_t>, GatePassage> gateSide_;
    int mostCars_ = 0;
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> touching_;
    /// Per car: the connector it was on in the previous frame (-1 on a lane).
    std::map<std::uintptr_t, std::pair<int, int>> lastPlace_;
    bool hornDone_ = false;
    bool flashDone_ = false;
    /// Flashes that fell on no car; the runner tries a few times.
    int flashMisses_ = 0;
    static constexpr int kFlashTries = 3;
    float flashRelease_ = -1.0f;
    float hornCheckAt_ = -1.0f;
    bool hornMoved_ = false;
    float flashCheckAt_ = -1.0f;
    engine::Ref<engine::GameObject> hornedCar_;
    int hornedLane_ = -1;
    engine::Ref<engine::GameObject> flashedCar_;
    std::vector<engine::Vector3> roadAhead_;
    TrafficPassing passing_;
    TrafficLightSteps lights_{out_};
    std::optional<engine::Vector3> passPoint_;
};
