// The runner's traffic lights: the bus stops before a light that holds its way; what the lights saw.
#include "content/TrafficLightSteps.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/GameController.hpp"
#include "game/traffic/TSTrafficLight.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
/// How far to the side of a stop line's point the bus may be and still drive into the light's way (m):
/// the half of the road the lane lies on.
constexpr float kAcross = 7.0f;
/// How far ahead the driver watches the lights (m): more than it needs to stop from cruise.
constexpr float kLookAhead = 45.0f;
/// How far short of the line the bus's front stops (m), and the braking it plans with (m/s²).
constexpr float kStopShort = 2.0f;
constexpr float kBraking = 2.5f;
/// The hardest the driver brakes for a light (m/s²).
constexpr float kHardBraking = 5.0f;
/// A bus put elsewhere in one frame (a track switch) drove over no line.
constexpr float kLongestStep = 3.0f;
constexpr float kStandingSpeed = 0.3f;
constexpr float kMovingAgain = 1.0f;

std::uintptr_t Key(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

float Flat(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.z * b.z; }

engine::Vector3 Level(engine::Vector3 v) {
    v.y = 0.0f;
    return v.normalized();
}

bool Holds(const TSTrafficLight& light) {
    const TSTrafficLight::TSLight* phase = light.CurrentPhase();
    if (phase == nullptr) return false;
    return phase->lightType == TSTrafficLight::LightType::Red ||
           (phase->lightType == TSTrafficLight::LightType::Yellow && light.yellowLightsStopTraffic);
}

bool IsRed(const TSTrafficLight& light) {
    const TSTrafficLight::TSLight* phase = light.CurrentPhase();
    return phase != nullptr && phase->lightType == TSTrafficLight::LightType::Red;
}

engine::GameObject* PlayerBus() {
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->playerBus ? gc->playerBus.get() : nullptr;
}
}  // namespace

bool TrafficLightSteps::ShowsRed(engine::TSMainManager& network, int lane) {
    const engine::TSLane* record = network.Lane(lane);
    const auto* light = record != nullptr ? dynamic_cast<const TSTrafficLight*>(record->trafficLight.get()) : nullptr;
    return light != nullptr && IsRed(*light);
}

std::vector<TrafficLightSteps::StopLine> TrafficLightSteps::StopLines() {
    std::vector<StopLine> lines;
    for (const TSTrafficLight* light : engine::FindObjectsOfType<TSTrafficLight>()) {
        engine::TSMainManager* manager = light->manager.get();
        if (manager == nullptr) continue;
        for (std::size_t i = 0; i < light->pointsNormalLight.size(); ++i) {
            const TSTrafficLight::TSPointReference& ref = light->pointsNormalLight[i];
            const engine::TSLane* lane = manager->Lane(ref.lane);
            if (lane == nullptr || lane->points.size() < 2) continue;
            // A held junction begins where its lane ends; a held lane point is a line of its own.
            const int index = ref.connector >= 0 ? static_cast<int>(lane->points.size()) - 1 : ref.point;
            if (index < 1 || index >= static_cast<int>(lane->points.size())) continue;
            const engine::Vector3 at = lane->points[static_cast<std::size_t>(index)].point;
            const engine::Vector3 way = Level(at - lane->points[static_cast<std::size_t>(index - 1)].point);
            const engine::TSPoints* held = ref.connector < 0 ? &lane->points[static_cast<std::size_t>(index)] : nullptr;
            lines.push_back({{Key(light), static_cast<int>(i)}, light, at, way, ref.lane, held});
        }
    }
    return lines;
}

void TrafficLightSteps::Step() {
    const std::vector<StopLine> lines = StopLines();
    WatchBus(lines);
    CountCarStops();
    CountCarCrossings(lines);
}

void TrafficLightSteps::WatchBus(const std::vector<StopLine>& lines) {
    speedCap_ = 1000.0f;
    engine::GameObject* bus = PlayerBus();
    const auto* box = bus != nullptr ? bus->GetComponent<engine::BoxCollider>() : nullptr;
    const auto* machine = bus != nullptr ? bus->GetComponent<MachineController>() : nullptr;
    if (box == nullptr) {
        lastAlong_.clear();
        return;
    }
    const engine::Transform& t = bus->transform();
    const engine::Vector3 front = t.TransformPoint(box->center() + engine::Vector3(0.0f, 0.0f, box->size().z * 0.5f));
    const engine::Vector3 heading = Level(t.forward());
    const float speed = machine != nullptr && machine->vController ? machine->vController->speed() : 0.0f;
    std::map<std::pair<std::uintptr_t, int>, float> along;
    std::set<std::pair<std::uintptr_t, int>> met;
    for (const StopLine& line : lines) {
        const engine::Vector3 side{line.way.z, 0.0f, -line.way.x};
        if (Flat(heading, line.way) < 0.7f || std::abs(Flat(front - line.at, side)) > kAcross) continue;
        const float short_ = Flat(line.at - front, line.way);
        along[line.key] = short_;
        const auto last = lastAlong_.find(line.key);
        if (last != lastAlong_.end() && last->second > 0.0f && short_ <= 0.0f && last->second - short_ < kLongestStep &&
            IsRed(*line.light)) {
            ++busCrossings_;
            out_ << fmt::format("traffic: the bus crossed the stop line of {} at red\n", line.light->gameObject().name());
        }
        if (Holds(*line.light) && short_ > 0.0f && short_ <= kLookAhead) {
            speedCap_ = std::min(speedCap_, CapFor(line, short_, speed));
            met.insert(line.key);
        }
    }
    // A hold that is over, a line passed or left behind: the next one is met afresh.
    std::erase_if(goingOn_, [&met](const auto& entry) { return met.count(entry.first) == 0; });
    lastAlong_ = std::move(along);
}

float TrafficLightSteps::CapFor(const StopLine& line, float along, float speed) {
    const float room = along - kStopShort;
    auto decided = goingOn_.find(line.key);
    if (decided == goingOn_.end()) {
        // A careful driver stops for a light that holds its way, unless a yellow comes too near for that.
        const bool tooNear = !IsRed(*line.light) && speed * speed > 2.0f * kBraking * std::max(0.0f, room);
        decided = goingOn_.emplace(line.key, tooNear).first;
        const std::string& name = line.light->gameObject().name();
        out_ << (tooNear ? fmt::format("traffic: the bus goes on through the yellow of {}, too near to stop\n", name)
                         : fmt::format("traffic: the bus stops for {}\n", name));
    }
    // Driving on through a yellow that then turns red before the bus is there (a car ahead slowed it):
    // a careful driver still stops when it can.
    if (decided->second && IsRed(*line.light) && speed * speed <= 2.0f * kHardBraking * std::max(0.0f, along - 0.5f)) {
        decided->second = false;
        out_ << fmt::format("traffic: the bus stops for {}\n", line.light->gameObject().name());
    }
    if (decided->second) return 1000.0f;
    return room < 0.3f ? 0.0f : std::sqrt(2.0f * kBraking * room);
}

void TrafficLightSteps::CountCarStops() {
    std::set<int> lightIds;
    for (const TSTrafficLight* light : engine::FindObjectsOfType<TSTrafficLight>()) lightIds.insert(light->trafficLightID);
    std::set<std::uintptr_t> standing;
    for (const ZORVEKTrafficCar* car : engine::FindObjectsOfType<ZORVEKTrafficCar>()) {
        const engine::TSNavigation* nav = car->navigation();
        if (nav == nullptr) continue;
        const bool wasStanding = standing_.count(Key(car)) != 0;
        const bool atLight = nav->block == engine::TSNavigation::Block::TrafficLight || lightIds.count(nav->blockedBy) != 0;
        if (wasStanding && car->GetSpeed() < kMovingAgain) {
            standing.insert(Key(car));
        } else if (atLight && car->GetSpeed() < kStandingSpeed) {
            standing.insert(Key(car));
            ++carStops_;
        }
    }
    standing_ = std::move(standing);
}

void TrafficLightSteps::CountCarCrossings(const std::vector<StopLine>& lines) {
    std::map<std::pair<std::uintptr_t, std::pair<std::uintptr_t, int>>, float> along;
    for (const ZORVEKTrafficCar* car : engine::FindObjectsOfType<ZORVEKTrafficCar>()) {
        const engine::TSNavigation* nav = car->navigation();
        if (nav == nullptr) continue;
        const engine::Transform& t = car->transform();
        const engine::Vector3 front = t.position() + Level(t.forward()) * (nav->carDepth * 0.5f);
        for (const StopLine& line : lines) {
            if (line.point == nullptr || nav->currentLane != line.lane || nav->onConnector()) continue;
            const auto key = std::make_pair(Key(car), line.key);
            const float short_ = Flat(line.at - front, line.way);
            along[key] = short_;
            const auto last = carAlong_.find(key);
            if (last == carAlong_.end() || last->second <= 0.0f || short_ > 0.0f || last->second - short_ > kLongestStep) continue;
            if (line.point->reservationID != line.light->trafficLightID || !IsRed(*line.light)) continue;
            ++carCrossings_;
            out_ << fmt::format("traffic: {} drove past the red light {}\n", car->gameObject().name(), line.light->gameObject().name());
        }
    }
    carAlong_ = std::move(along);
}
