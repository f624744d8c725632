// The runner's way round a traffic car that stands across the bus's road waiting for the bus.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class GameObject;
}

/// A car that waits for the bus will not move before the bus does; a driver steers round it. Begin takes
/// the car's footprint and the road ahead: the way round is a line beside the road past the car's end
/// nearer the road (with room for the bus's body), from short of the car to beyond it. Target gives the
/// point on it to steer at until the bus is past the car (or the car has gone), then nothing.
class TrafficPassing {
public:
    struct Body {
        engine::Vector3 centre;
        engine::Vector3 ahead;
        float halfLength;
        float halfWidth;
    };

    /// Starts passing `car` (its body) for a bus of `bus` body, which would meet it `hitAlong` metres along
    /// `road`; false when the car lies clear of the bus's way there.
    bool Begin(engine::GameObject& car, const Body& carBody, const Body& bus, const std::vector<engine::Vector3>& road,
               float hitAlong);
    /// The point to steer at now, from the bus's position; nothing once past (which ends the passing).
    std::optional<engine::Vector3> Target(engine::Vector3 busCentre);
    bool active() const { return static_cast<bool>(car_); }
    const engine::GameObject* car() const { return car_.get(); }
    void End() { car_ = {}; }

private:
    engine::Ref<engine::GameObject> car_;
    engine::Vector3 origin_;
    engine::Vector3 along_;
    engine::Vector3 right_;
    /// Along the road from origin_: where the line beside the car starts and ends, and where the bus is past.
    float startAt_ = 0.0f;
    float endAt_ = 0.0f;
    float pastAt_ = 0.0f;
    /// The line beside the car (m to the right of the road).
    float shift_ = 0.0f;
};
