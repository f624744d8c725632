#include "content/RouteDrive.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/BusDriver.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
/// The middle of every sample track, where its roads meet.
constexpr engine::Vector3 kTrackMiddle{-120.0f, 0.0f, 100.0f};
constexpr float kLeadIn = 20.0f;
/// Far enough past the exit portal that the road does not end before the switch freezes the bus.
constexpr float kBeyondPortal = 45.0f;

bool IsOpenRoadGate(const Gate& gate) {
    if (!gate.portal || gate.roadWidth <= 0.0f) return false;
    const auto* box = gate.portal->GetComponent<engine::BoxCollider>();
    return box != nullptr && box->isTrigger();
}

/// The corner at the track's middle, rounded: a bus cannot turn on the spot, and one that turns only
/// when it reaches the corner swings wide over the lanes beside the road. The turn is begun early
/// enough to keep inside the corner, on an arc of kCornerRadius tangent to the ways in and out.
void RoundCorner(std::vector<engine::Vector3>& road, engine::Vector3 from, engine::Vector3 corner, engine::Vector3 to) {
    constexpr float kCornerRadius = 14.0f;
    constexpr float kArcStep = 4.0f;
    engine::Vector3 in = corner - from;
    engine::Vector3 out = to - corner;
    in.y = out.y = 0.0f;
    const float inLength = in.magnitude();
    const float outLength = out.magnitude();
    if (inLength < 1.0f || outLength < 1.0f) {
        road.push_back(corner);
        return;
    }
    in = in / inLength;
    out = out / outLength;
    const float turn = std::acos(std::clamp(in.x * out.x + in.z * out.z, -1.0f, 1.0f));
    // The arc's ends lie this far before and after the corner; never beyond either way's length.
    const float tangent = std::min({kCornerRadius * std::tan(turn * 0.5f), inLength * 0.8f, outLength * 0.8f});
    if (turn < 0.35f || tangent < 1.0f) {
        road.push_back(corner);
        return;
    }
    const engine::Vector3 start = corner - in * tangent;
    const engine::Vector3 end = corner + out * tangent;
    // A quadratic curve through the corner's control point stays inside the corner.
    const int steps = std::max(2, static_cast<int>(2.0f * tangent / kArcStep));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        road.push_back(start * ((1 - t) * (1 - t)) + corner * (2 * t * (1 - t)) + end * (t * t));
    }
}

/// The next city of the route after the active track.
std::shared_ptr<MapMenu::MapTrack> NextCity(const RouteSceneController& route) {
    const auto& tracks = route.CurrentTracks();
    for (std::size_t i = static_cast<std::size_t>(route.TrackIndex()) + 1; i < tracks.size(); ++i) {
        if (tracks[i] && !tracks[i]->IsInBetween()) return tracks[i];
    }
    return nullptr;
}
}  // namespace

RouteDrive::RouteDrive(BusDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

std::string RouteDrive::ExitGate(const RouteSceneController& route) {
    const auto track = route.CurrentScene();
    RouteSceneData* data = route.CurrentSceneData();
    if (!track || data == nullptr || route.TrackIndex() + 1 >= static_cast<int>(route.CurrentTracks().size())) {
        return {};
    }
    std::string wanted;
    if (!track->IsInBetween()) {
        const auto next = NextCity(route);
        const auto city = next ? Database::GetCity(next->Name()) : nullptr;
        if (const City::Neighbor* way = city ? city->GetNeighbor(track->Name()) : nullptr) {
            wanted = way->enterFrom;
        }
    }
    std::string fallback;
    for (const auto& gate : data->gates) {
        if (!gate || !IsOpenRoadGate(*gate) || gate->id == track->GateId()) continue;
        if (gate->id == wanted || (wanted.empty() && track->IsInBetween())) return gate->id;
        if (fallback.empty()) fallback = gate->id;
    }
    return fallback;
}

std::vector<engine::Vector3> RouteDrive::RoadThrough(const RouteSceneController& route, engine::Vector3 busPosition,
                                                     engine::Vector3 busForward) {
    std::vector<engine::Vector3> road;
    engine::Vector3 ahead = busPosition + busForward * kLeadIn;
    ahead.y = 0.0f;
    road.push_back(ahead);
    const std::string exit = ExitGate(route);
    RouteSceneData* data = route.CurrentSceneData();
    bool cornered = false;
    for (const auto& gate : data != nullptr ? data->gates : std::vector<std::shared_ptr<Gate>>{}) {
        if (gate && gate->id == exit && gate->portal) {
            const engine::Transform& portal = gate->portal->transform();
            RoundCorner(road, ahead, kTrackMiddle, portal.position());
            cornered = true;
            road.push_back(portal.position());
            // A portal faces into its track: the way out runs against its facing.
            road.push_back(portal.position() - portal.forward() * kBeyondPortal);
            break;
        }
    }
    if (!cornered) road.insert(road.begin() + 1, kTrackMiddle);
    return road;
}

void RouteDrive::Step() {
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr && gc->sceneController ? gc->sceneController.get() : nullptr;
    if (route == nullptr || !gc->playerBus || !route->StartDetectPos() || route->IsLoading() ||
        route->TrackIndex() == lastIndex_ || !route->CurrentScene()) {
        return;
    }
    lastIndex_ = route->TrackIndex();
    ++visited_;
    const auto track = route->CurrentScene();
    const int count = static_cast<int>(route->CurrentTracks().size());
    onLastTrack_ = lastIndex_ + 1 >= count;
    const std::string exit = ExitGate(*route);
    out_ << fmt::format("route: track {}/{} {} \"{}\" entered by {}, {}\n", lastIndex_ + 1, count, track->Name(),
                        track->Label(), track->GateId().empty() ? "-" : track->GateId(),
                        onLastTrack_ ? "the destination" : "leaving by " + (exit.empty() ? "-" : exit));
    const engine::Transform& bus = gc->playerBus->transform();
    driver_.FollowRoad(RoadThrough(*route, bus.position(), bus.forward()));
}

bool RouteDrive::Arrived() const { return onLastTrack_ && driver_.Finished(); }
