/*
 * Finds the current route's minimap, adds up the legs between waypoints from the bus's one to the
 * end of the path, and formats the sum for the status line.
 */
#include "content/MinimapDriveSteps.hpp"

#include <cmath>

#include <fmt/format.h>

#include "game/core/GameController.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/minimap/MinimapMesh.hpp"
#include "game/route/RouteSceneController.hpp"

std::optional<float> MinimapDistanceToExit(const MinimapController& minimap) {
    WaypointPtr at = minimap.PlayerWaypoint();
    if (!at) return std::nullopt;
    const MinimapMesh* mesh = minimap.meshCreator.get();
    // Decided once at the starting waypoint, so the whole walk stays on one kind of link.
    const bool guided = mesh != nullptr && mesh->FollowsGuidedRoute(*at);
    float metres = 0.0f;
    // The step limit ends the walk even if the links form a ring.
    for (int step = 0; step < MinimapController::kMaxSteps; ++step) {
        WaypointPtr next = (guided ? at->prevManipulated : at->prev).lock();
        // A missing or expired link marks the path's end.
        if (!next) break;
        metres += (next->pos - at->pos).magnitude();
        at = std::move(next);
    }
    return metres;
}

MinimapController* RouteMinimap() {
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr ? gc->sceneController.get() : nullptr;
    return route != nullptr ? route->minimapController.get() : nullptr;
}

std::string MinimapStatus() {
    const MinimapController* minimap = RouteMinimap();
    const auto metres = minimap != nullptr ? MinimapDistanceToExit(*minimap) : std::nullopt;
    return metres ? fmt::format(" | minimap {:.0f} m to exit", *metres) : std::string();
}
