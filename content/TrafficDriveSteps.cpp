// The runner's traffic steps: status of the traffic, one horn and one flash, collisions and red lights.
#include "content/TrafficDriveSteps.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/GameController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/TollGate.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/traffic/PlayerSignsController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {
/// The flash falls on an oncoming car that its cast straight ahead meets or its walk along the bus's
/// lane ahead finds, and a flashed car stops only while it sees the bus: from afar only a car on the
/// lane the bus is on does. The runner flashes at such a car, so that the car it watches is the one the
/// flash reaches and stops.
bool OnTheBussLane(const engine::TSNavigation& car) {
    GameController* gc = GameController::Instance();
    const auto* finder = gc != nullptr && gc->playerBus ? gc->playerBus->GetComponent<ZORVEKPlayerFinder>() : nullptr;
    return finder != nullptr && finder->laneFound >= 0 && car.currentLane == finder->laneFound;
}

/// A body's footprint on the ground: centre, unit axes and half extents.
struct Footprint {
    engine::Vector3 centre;
    engine::Vector3 ahead;
    engine::Vector3 side;
    float halfLength;
    float halfWidth;
};

Footprint Of(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    engine::Vector3 ahead = t.forward();
    ahead.y = 0.0f;
    ahead = ahead.normalized();
    const engine::Vector3 side{ahead.z, 0.0f, -ahead.x};
    engine::Vector3 centre = t.TransformPoint(box.center());
    centre.y = 0.0f;
    return {centre, ahead, side, box.size().z * 0.5f, box.size().x * 0.5f};
}

TrafficPassing::Body AsBody(const Footprint& f) { return {f.centre, f.ahead, f.halfLength, f.halfWidth}; }

float Dot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.z * b.z; }

/// Separating axes of two rectangles on the ground.
bool Overlap(const Footprint& a, const Footprint& b) {
    const engine::Vector3 d = b.centre - a.centre;
    for (const engine::Vector3& axis : {a.ahead, a.side, b.ahead, b.side}) {
        const float ra = a.halfLength * std::abs(Dot(a.ahead, axis)) + a.halfWidth * std::abs(Dot(a.side, axis));
        const float rb = b.halfLength * std::abs(Dot(b.ahead, axis)) + b.halfWidth * std::abs(Dot(b.side, axis));
        if (std::abs(Dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

engine::BoxCollider* BodyOf(engine::GameObject& car) {
    engine::GameObject* body = nullptr;
    for (int i = 0; i < car.transform().childCount() && body == nullptr; ++i) {
        engine::GameObject& child = car.transform().GetChild(i)->gameObject();
        if (child.name() == "Body") body = &child;
    }
    return body != nullptr ? body->GetComponent<engine::BoxCollider>() : nullptr;
}

/// How far the bus can drive along the arc it is steering before its body (with a margin) meets
/// `other`; `limit` when it meets nothing that far.
float FreeRoad(const Footprint& bus, float curvature, float way, const Footprint& other, float limit) {
    constexpr float kStep = 0.5f;
    constexpr float kMargin = 0.4f;
    for (float s = 0.0f; s <= limit; s += kStep) {
        const float yaw = curvature * s * way;
        float x = 0.0f, z = s * way;
        if (std::abs(curvature) > 1e-4f) {
            x = (1.0f - std::cos(yaw)) / curvature;
            z = std::sin(yaw) / curvature;
        }
        Footprint moved = bus;
        moved.centre = bus.centre + bus.side * x + bus.ahead * z;
        moved.ahead = bus.ahead * std::cos(yaw) + bus.side * std::sin(yaw);
        moved.side = engine::Vector3{moved.ahead.z, 0.0f, -moved.ahead.x};
        moved.halfLength += kMargin;
        moved.halfWidth += kMargin;
        if (Overlap(moved, other)) return s;
    }
    return limit;
}

/// How far the bus can drive along `road` (its footprint's heading following each stretch) before its
/// body (with a margin) meets `other`; `limit` when it meets nothing that far. On a bend the arc the
/// bus steers now leaves the road the bus will take: a car on the kerb round the corner lies on the road.
float FreeAlong(const Footprint& bus, const std::vector<engine::Vector3>& road, const Footprint& other, float limit) {
    constexpr float kStep = 0.5f;
    constexpr float kMargin = 0.4f;
    if (road.size() < 2) return limit;
    // The footprint's centre sits this far ahead of the point the road starts from.
    const float lead = Dot(bus.centre - road.front(), bus.ahead);
    float travelled = 0.0f;
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        engine::Vector3 stretch = road[i + 1] - road[i];
        stretch.y = 0.0f;
        const float length = std::sqrt(Dot(stretch, stretch));
        if (length < 1e-3f) continue;
        Footprint moved = bus;
        moved.ahead = stretch * (1.0f / length);
        moved.side = engine::Vector3{moved.ahead.z, 0.0f, -moved.ahead.x};
        moved.halfLength += kMargin;
        moved.halfWidth += kMargin;
        for (float s = 0.0f; s < length; s += kStep) {
            engine::Vector3 at = road[i] + moved.ahead * s;
            at.y = 0.0f;
            moved.centre = at + moved.ahead * lead;
            if (Overlap(moved, other)) return std::min(limit, travelled + s);
            if (travelled + s > limit) return limit;
        }
        travelled += length;
    }
    return limit;
}

constexpr float kStandingSpeed = 0.3f;

/// A moving car's footprint stretched over the road it will drive without stopping: the road it holds
/// ahead, and at least what it covers in the next `seconds`. A car coming toward the bus's way takes that
/// road before the bus gets there.
Footprint Covering(Footprint car, const ZORVEKTrafficCar* traffic, float seconds) {
    const float speed = traffic != nullptr ? traffic->GetSpeed() : 0.0f;
    if (speed < kStandingSpeed) return car;
    const engine::TSNavigation* nav = traffic->navigation();
    const float held = nav != nullptr && nav->placed() ? nav->StopDistance(traffic->transform().position()) : 0.0f;
    const float reach = std::max(held, speed * seconds) * 0.5f;
    car.centre = car.centre + car.ahead * reach;
    car.halfLength += reach;
    return car;
}

engine::TSTrafficSpawner* CurrentSpawner() {
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
    TrafficController* traffic = route != nullptr ? route->Traffic() : nullptr;
    return traffic != nullptr ? traffic->Spawner() : nullptr;
}

std::vector<engine::GameObject*> ActiveCars() {
    std::vector<engine::GameObject*> cars;
    if (engine::TSTrafficSpawner* spawner = CurrentSpawner()) {
        for (const auto& car : spawner->pool()) {
            if (car && car->activeInHierarchy()) cars.push_back(car.get());
        }
    }
    return cars;
}

engine::GameObject* PlayerBus() {
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->playerBus ? gc->playerBus.get() : nullptr;
}

std::uintptr_t Key(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

/// Whether a car stands for the bus: it meets the bus head-on or was flashed, its road ends at a point
/// the bus holds or at the bus's body, or it queues behind such a car. Such a car will not move before
/// the bus does.
bool WaitsForBus(const ZORVEKTrafficCar& car, int busId, const std::map<int, const ZORVEKTrafficCar*>& byNavigation) {
    const ZORVEKTrafficCar* at = &car;
    for (int depth = 0; at != nullptr && depth < 8; ++depth) {
        const engine::TSNavigation* nav = at->navigation();
        if (at->checkMeetPlayer || at->isBeamed) return true;
        if (at->ai() != nullptr && at->ai()->bodyInTheWay && at->ai()->bodyInTheWay.get() == PlayerBus()) return true;
        if (nav == nullptr || nav->blockedBy == 0) return false;
        if (nav->blockedBy == busId) return true;
        const auto ahead = byNavigation.find(nav->blockedBy);
        at = ahead != byNavigation.end() ? ahead->second : nullptr;
    }
    return false;
}

/// The shipped bus's axle distance (m), the road looked along for cars and how short of one it stops.
constexpr float kBusWheelBase = 7.0f;
constexpr float kClearRoad = 14.0f;
constexpr float kRoadAhead = 30.0f;
constexpr float kStopShort = 1.5f;
/// Speed while steering round a car that waits for the bus (m/s).
constexpr float kPassingSpeed = 3.0f;
/// Seconds of a moving car's travel counted as road it holds.
constexpr float kCarLead = 1.5f;
}  // namespace

void TrafficDriveSteps::ApplyDensity(const std::optional<std::string>& level) {
    if (!level) return;
    TrafficController* controller = engine::FindObjectOfType<TrafficController>(true);
    if (controller == nullptr) return;
    if (*level == "none") {
        controller->SetEnabled(false);
        return;
    }
    controller->density = *level == "low" ? TrafficDensity::Low : *level == "medium" ? TrafficDensity::Medium : TrafficDensity::High;
}

void TrafficDriveSteps::Step(float dt) {
    time_ += dt;
    mostCars_ = std::max(mostCars_, static_cast<int>(ActiveCars().size()));
    CountContacts();
    CountRedLights();
    CountBarrierCrossings();
    lights_.Step();
    UpdateSpeedCap();
    engine::GameObject* bus = PlayerBus();
    const auto* machine = bus != nullptr ? bus->GetComponent<MachineController>() : nullptr;
    const bool standing = machine != nullptr && machine->vController && std::abs(machine->vController->speed()) < kStandingSpeed;
    heldByWaiterFor_ = heldByWaiter_ && standing ? heldByWaiterFor_ + dt : 0.0f;
    Signal(dt);
    if (time_ >= nextStatus_) {
        nextStatus_ = time_ + 1.0f;
        PrintStatus();
    }
}

void TrafficDriveSteps::CountContacts() {
    struct Body {
        std::uintptr_t key;
        Footprint footprint;
        std::string name;
    };
    std::vector<Body> bodies;
    if (engine::GameObject* bus = PlayerBus()) {
        if (auto* box = bus->GetComponent<engine::BoxCollider>()) bodies.push_back({Key(bus), Of(*box), "the bus"});
    }
    for (engine::GameObject* car : ActiveCars()) {
        if (engine::BoxCollider* box = BodyOf(*car)) bodies.push_back({Key(car), Of(*box), car->name()});
    }
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> now;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            if (!Overlap(bodies[i].footprint, bodies[j].footprint)) continue;
            const auto pair = std::minmax(bodies[i].key, bodies[j].key);
            now.insert(pair);
            if (touching_.count(pair) == 0) {
                ++collisions_;
                out_ << fmt::format("traffic: collision of {} and {} at ({:.1f}, {:.1f})\n", bodies[i].name,
                                    bodies[j].name, bodies[j].footprint.centre.x, bodies[j].footprint.centre.z);
            }
        }
    }
    touching_ = std::move(now);
}

void TrafficDriveSteps::CountRedLights() {
    std::map<std::uintptr_t, std::pair<int, int>> place;
    for (engine::GameObject* car : ActiveCars()) {
        auto* nav = car->GetComponent<engine::TSNavigation>();
        if (nav == nullptr || !nav->manager) continue;
        const std::pair<int, int> here{nav->currentLane, nav->currentConnector};
        place[Key(car)] = here;
        if (here.second < 0) continue;
        const auto before = lastPlace_.find(Key(car));
        if (before != lastPlace_.end() && before->second == here) continue;
        const engine::TSLaneConnector* connector = nav->manager->Connector(here.first, here.second);
        if (connector != nullptr && connector->connectorReservedByTrafficLight &&
            TrafficLightSteps::ShowsRed(*nav->manager, here.first)) {
            ++redLights_;
            out_ << fmt::format("traffic: {} entered a junction against the light\n", car->name());
        }
    }
    lastPlace_ = std::move(place);
}

void TrafficDriveSteps::CountBarrierCrossings() {
    // A car put elsewhere in one frame (the spawner moving a pooled car, a track switch) drove nowhere; a car
    // the arm opened for while it came up to the gate was let through, even when the arm comes down on it.
    constexpr float kLongestStep = 3.0f;
    constexpr float kApproach = 12.0f;
    std::map<std::pair<std::uintptr_t, std::uintptr_t>, GatePassage> now;
    for (TollGate* gate : engine::FindObjectsOfType<TollGate>()) {
        auto* box = gate->GetComponent<engine::BoxCollider>();
        const float halfWidth = box != nullptr ? box->size().x * 0.5f : 0.0f;
        for (engine::GameObject* car : ActiveCars()) {
            const engine::Vector3 local = gate->transform().InverseTransformPoint(car->transform().position());
            if (std::abs(local.x) > halfWidth || std::abs(local.z) > kApproach) continue;
            const auto key = std::make_pair(Key(gate), Key(car));
            const auto last = gateSide_.find(key);
            const bool known = last != gateSide_.end();
            now[key] = {local.z, gate->isGateOpening || (known && last->second.letThrough)};
            if (!known || (last->second.along > 0.0f) == (local.z > 0.0f) || now[key].letThrough ||
                std::abs(local.z - last->second.along) > kLongestStep) {
                continue;
            }
            ++barrierCrossings_;
            out_ << fmt::format("traffic: {} drove through the closed barrier of gate {}\n", car->name(), gate->tollGateId);
        }
    }
    gateSide_ = std::move(now);
}

void TrafficDriveSteps::UpdateSpeedCap() {
    speedCap_ = 1000.0f;
    heldByWaiter_ = false;
    freeBehind_ = kClearRoad;
    engine::GameObject* bus = PlayerBus();
    if (bus == nullptr) return;
    const engine::Transform& t = bus->transform();
    auto* busBox = bus->GetComponent<engine::BoxCollider>();
    auto* machine = bus->GetComponent<MachineController>();
    const engine::VehicleController* vehicle = machine != nullptr && machine->vController ? machine->vController.get() : nullptr;
    // The arc the bus is steering (its wheel base is the distance between its axles).
    const float curvature = vehicle != nullptr ? std::tan(vehicle->steerAngle() * 0.017453292f) / kBusWheelBase : 0.0f;
    const float way = vehicle != nullptr && vehicle->speed() < -0.3f ? -1.0f : 1.0f;
    const auto* reserver = bus->GetComponent<ZORVEKPlayerReservePoints>();
    const int busId = reserver != nullptr ? reserver->ID : 0;
    const std::vector<engine::GameObject*> cars = ActiveCars();
    std::map<int, const ZORVEKTrafficCar*> byNavigation;
    for (engine::GameObject* car : cars) {
        if (const auto* traffic = car->GetComponent<ZORVEKTrafficCar>(); traffic != nullptr && traffic->navigation() != nullptr) {
            byNavigation[traffic->navigation()->ID()] = traffic;
        }
    }
    for (engine::GameObject* car : cars) {
        auto* traffic = car->GetComponent<ZORVEKTrafficCar>();
        const bool standing = traffic != nullptr && traffic->GetSpeed() < kStandingSpeed;
        const bool waitsForBus = standing && busId != 0 && WaitsForBus(*traffic, busId, byNavigation);
        // Whatever lies on the arc the bus is turning along: stop short of it.
        if (engine::BoxCollider* body = busBox != nullptr ? BodyOf(*car) : nullptr) {
            const Footprint ahead = Covering(Of(*body), traffic, kCarLead);
            const float free = FreeRoad(Of(*busBox), curvature, way, ahead, kClearRoad);
            if (free < kClearRoad) speedCap_ = std::min(speedCap_, std::max(0.0f, (free - kStopShort) * 0.6f));
            heldByWaiter_ = heldByWaiter_ || (waitsForBus && free < kStopShort + 0.8f);
            freeBehind_ = std::min(freeBehind_, FreeRoad(Of(*busBox), curvature, -1.0f, Of(*body), kClearRoad));
            // And a car on the road it is about to take, round the bend ahead: slow in time to stop short
            // of it. One that stands for the bus is steered round instead: waiting for it would wait for
            // ever.
            if (way > 0.0f && traffic != nullptr) {
                const float along = FreeAlong(Of(*busBox), roadAhead_, ahead, kRoadAhead);
                if (along < kRoadAhead && !waitsForBus) {
                    speedCap_ = std::min(speedCap_, std::max(0.0f, (along - kStopShort) * 0.6f));
                } else if (along < kRoadAhead && !passing_.active()) {
                    if (passing_.Begin(*car, AsBody(Of(*body)), AsBody(Of(*busBox)), roadAhead_, along)) {
                        out_ << fmt::format("traffic: steering round {}, which waits for the bus\n", car->name());
                    }
                }
            }
        }
        if (car == passing_.car() && !standing) passing_.End();  // it has gone: back to the road
        const engine::Vector3 local = t.InverseTransformPoint(car->transform().position());
        // A car in the bus's way ahead: slow to a stop behind it, as a driver would. Near a car standing
        // for the bus (for road the bus holds, or for the bus to pass) it goes on at a crawl.
        if (local.z <= 0.0f || local.z >= 24.0f || std::abs(local.x) >= 3.2f) continue;
        if (waitsForBus) {
            speedCap_ = std::min(speedCap_, kPassingSpeed);
        } else {
            speedCap_ = std::min(speedCap_, std::max(0.0f, (local.z - 12.0f) * 0.6f));
        }
    }
    passPoint_ = passing_.active() ? passing_.Target(t.position()) : std::nullopt;
    if (passPoint_) speedCap_ = std::min(speedCap_, kPassingSpeed);
}

void TrafficDriveSteps::Signal(float) {
    engine::GameObject* bus = PlayerBus();
    if (bus == nullptr) return;
    auto* machine = bus->GetComponent<MachineController>();
    const engine::Transform& t = bus->transform();
    if (flashRelease_ >= 0.0f && time_ >= flashRelease_) {
        keys_.Release(machine != nullptr ? machine->dimKey : engine::KeyCode::Alpha5);
        flashRelease_ = -1.0f;
    }
    // Not while the route moves on to the next track: its cars go with the old one.
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
    const bool switching = route == nullptr || route->IsLoading() || !route->StartDetectPos();
    for (engine::GameObject* car : switching ? std::vector<engine::GameObject*>{} : ActiveCars()) {
        auto* traffic = car->GetComponent<ZORVEKTrafficCar>();
        if (traffic == nullptr || traffic->navigation() == nullptr) continue;
        const engine::Vector3 local = t.InverseTransformPoint(car->transform().position());
        const bool sameWay = Dot(car->transform().forward(), t.forward()) > 0.7f;
        if (!hornDone_ && sameWay && local.z > 6.0f && local.z < 16.0f && std::abs(local.x) < 8.0f) {
            keys_.Tap(engine::KeyCode::F12);
            hornDone_ = true;
            hornedCar_ = engine::Ref<engine::GameObject>(car);
            hornedLane_ = traffic->navigation()->currentLane;
            hornCheckAt_ = time_ + 3.0f;
            out_ << fmt::format("traffic: horn behind {} ({:.0f} m ahead)\n", car->name(), local.z);
        }
        const bool headOn = Dot(car->transform().forward(), t.forward()) < -0.9f;
        if (!flashDone_ && machine != nullptr && headOn && local.z > 25.0f && local.z < 45.0f &&
            std::abs(local.x) < 9.0f && OnTheBussLane(*traffic->navigation())) {
            keys_.Press(machine->dimKey);
            flashRelease_ = time_ + 1.0f;
            flashDone_ = true;
            flashedCar_ = engine::Ref<engine::GameObject>(car);
            flashCheckAt_ = time_ + 0.5f;
            out_ << fmt::format("traffic: headlight flash at oncoming {} ({:.0f} m ahead)\n", car->name(), local.z);
        }
    }
    // The car moves over while the bus stays near behind it and back once the bus has fallen behind: it
    // counts as moved aside when it was aside at any moment of the three seconds after the horn.
    if (hornCheckAt_ >= 0.0f) {
        auto* traffic = hornedCar_ ? hornedCar_->GetComponent<ZORVEKTrafficCar>() : nullptr;
        hornMoved_ = hornMoved_ || (traffic != nullptr && (traffic->isAside || traffic->klaxonerObj ||
                                                           traffic->navigation()->currentLane != hornedLane_ ||
                                                           std::abs(traffic->ai()->laneOffset()) > 0.5f));
    }
    if (hornCheckAt_ >= 0.0f && time_ >= hornCheckAt_) {
        hornCheckAt_ = -1.0f;
        out_ << (hornMoved_ ? "traffic: the horned car moved aside\n" : "traffic: the horned car did not move aside\n");
    }
    if (flashCheckAt_ >= 0.0f && time_ >= flashCheckAt_) {
        flashCheckAt_ = -1.0f;
        ReportFlash();
    }
}

void TrafficDriveSteps::PrintStatus() {
    const std::vector<engine::GameObject*> cars = ActiveCars();
    engine::GameObject* bus = PlayerBus();
    if (bus == nullptr || CurrentSpawner() == nullptr) return;
    float nearest = std::numeric_limits<float>::max();
    float speed = 0.0f;
    for (engine::GameObject* car : cars) {
        const float d = engine::Vector3::Distance(car->transform().position(), bus->transform().position());
        if (d < nearest) {
            nearest = d;
            auto* traffic = car->GetComponent<ZORVEKTrafficCar>();
            speed = traffic != nullptr ? traffic->GetSpeed() : 0.0f;
        }
    }
    if (cars.empty()) {
        out_ << "traffic: 0 cars on the track\n";
    } else {
        out_ << fmt::format("traffic: {} cars on the track, nearest {:.0f} m at {:.1f} m/s\n", cars.size(), nearest,
                            speed);
    }
}

void TrafficDriveSteps::PrintSummary() const {
    out_ << fmt::format(
        "traffic: collisions {}, red-light crossings {}, bus red-light crossings {}, closed-barrier crossings {}, "
        "stops at red {}\n",
        collisions_, redLightCrossings(), lights_.busCrossings(), barrierCrossings_, lights_.carStops());
}

void TrafficDriveSteps::ReportFlash() {
    // The cars the flash fell on are the ones the bus's signs marked; each brakes while it sees the bus.
    GameController* gc = GameController::Instance();
    const auto* signs = gc != nullptr && gc->playerBus ? gc->playerBus->GetComponent<PlayerSignsController>() : nullptr;
    bool any = false;
    for (const auto& car : signs != nullptr ? signs->detectedCars : std::vector<engine::Ref<ZORVEKTrafficCar>>{}) {
        if (!car) continue;
        any = true;
        const bool braking = car->isBeamed && car->ai() != nullptr && car->ai()->forceBrake;
        out_ << fmt::format("traffic: the flash fell on {}, which {}\n", car->gameObject().name(),
                            braking ? "brakes" : "does not brake");
    }
    if (any) return;
    out_ << "traffic: the flash fell on no car\n";
    // The flash missed: the runner flashes again at the next oncoming car, a few times at most.
    if (++flashMisses_ < kFlashTries) flashDone_ = false;
}
