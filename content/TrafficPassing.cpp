// The runner's way round a traffic car that stands across the bus's road waiting for the bus.
#include "content/TrafficPassing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"

namespace {
/// Room kept between the bus's side and the car's end, and before and beyond the car (m).
constexpr float kSideRoom = 2.0f;
constexpr float kEndRoom = 2.0f;
/// How far ahead of the bus, along the line beside the car, it steers (m).
constexpr float kLineLook = 8.0f;

float Dot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.z * b.z; }
}  // namespace

bool TrafficPassing::Begin(engine::GameObject& car, const Body& carBody, const Body& bus,
                           const std::vector<engine::Vector3>& road, float hitAlong) {
    // The stretch of road on which the bus would meet the car.
    bool found = false;
    float travelled = 0.0f;
    for (std::size_t i = 0; i + 1 < road.size() && !found; ++i) {
        engine::Vector3 d = road[i + 1] - road[i];
        d.y = 0.0f;
        const float length = std::sqrt(Dot(d, d));
        if (length < 1e-3f) continue;
        if (hitAlong <= travelled + length || i + 2 == road.size()) {
            origin_ = road[i];
            along_ = d * (1.0f / length);
            found = true;
        }
        travelled += length;
    }
    if (!found) return false;
    const engine::Vector3 right{along_.z, 0.0f, -along_.x};
    const engine::Vector3 side{carBody.ahead.z, 0.0f, -carBody.ahead.x};
    float lowest = std::numeric_limits<float>::max(), highest = -lowest, reach = 0.0f;
    for (float a : {-1.0f, 1.0f}) {
        for (float s : {-1.0f, 1.0f}) {
            const engine::Vector3 corner = carBody.centre + carBody.ahead * (a * carBody.halfLength) + side * (s * carBody.halfWidth);
            const float across = Dot(corner - origin_, right);
            lowest = std::min(lowest, across);
            highest = std::max(highest, across);
            reach = std::max(reach, std::abs(Dot(corner - carBody.centre, along_)));
        }
    }
    // Round the end that asks the smaller swerve; a car clear of the bus's way needs none.
    if (lowest > bus.halfWidth + kSideRoom || highest < -bus.halfWidth - kSideRoom) return false;
    const float toRight = highest + bus.halfWidth + kSideRoom;
    const float toLeft = lowest - bus.halfWidth - kSideRoom;
    const float shift = std::abs(toRight) < std::abs(toLeft) ? toRight : toLeft;
    const float at = Dot(carBody.centre - origin_, along_);
    // The line starts short of the car by the bus's half length: the bus's centre is on it before its front
    // comes near.
    startAt_ = at - reach - bus.halfLength - kEndRoom;
    endAt_ = at + reach + bus.halfLength + kEndRoom;
    right_ = right;
    pastAt_ = at + reach + bus.halfLength;
    shift_ = shift;
    car_ = engine::Ref<engine::GameObject>(&car);
    return true;
}

std::optional<engine::Vector3> TrafficPassing::Target(engine::Vector3 busCentre) {
    if (!car_ || !car_->activeInHierarchy()) {
        car_ = {};
        return std::nullopt;
    }
    const float at = Dot(busCentre - origin_, along_);
    if (at > pastAt_) {
        car_ = {};
        return std::nullopt;
    }
    // The bus steers for a point on the line beside the car a little ahead of itself (never short of the
    // line's start): it comes onto the line and follows it instead of cutting across toward its end.
    const float ahead = std::clamp(at + kLineLook, startAt_, endAt_);
    return origin_ + along_ * ahead + right_ * shift_;
}
