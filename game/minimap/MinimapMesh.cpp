/*
 * Draws the minimap's lines: one for each lane and connector, one for the default path and one for
 * the path ahead of the bus. Init copies the lanes and rebuilds the road lines. DrawDefaultPath
 * stores its positions, and DrawPath looks in them to decide which chain of links to follow.
 * DrawPath also fills activePath, which the controller hands out as the current path.
 */
#include "game/minimap/MinimapMesh.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "game/minimap/MinimapController.hpp"

void MinimapMesh::Init(MinimapController& minimapController) {
    controller_ = engine::Ref<MinimapController>(&minimapController);
    tsLanes =
        minimapController.trafficManager ? minimapController.trafficManager->lanes : std::vector<engine::TSLane>{};
    cam = engine::Ref<engine::Camera>(
        minimapController.minimapCamera ? minimapController.minimapCamera->GetComponent<engine::Camera>() : nullptr);
    CreateMesh();
}

void MinimapMesh::Reset() {
    if (startPath) startPath->SetPositionCount(0);
    if (!roadContainer) return;
    engine::Transform& container = roadContainer->transform();
    // Backwards, so that the indices still to come hold even if a child leaves the list at once.
    for (int i = container.childCount() - 1; i >= 0; --i) {
        engine::Destroy(&container.GetChild(i)->gameObject());
    }
}

// template_ must be set, which CreateMesh checks before calling.
void MinimapMesh::AddLine(const std::vector<engine::TSPoints>& points) {
    engine::GameObject* copy = engine::Instantiate(*template_, &transform());
    if (roadContainer) copy->transform().SetParent(&roadContainer->transform(), true);
    if (auto* line = copy->GetComponent<engine::LineRenderer>()) {
        std::vector<engine::Vector3> positions;
        positions.reserve(points.size());
        for (const engine::TSPoints& p : points) positions.push_back(p.point);
        line->SetPositions(std::move(positions));
    }
    copy->SetActive(true);
}

void MinimapMesh::CreateMesh() {
    Reset();
    if (!template_) return;
    for (const engine::TSLane& lane : tsLanes) {
        AddLine(lane.points);
        for (const engine::TSLaneConnector& connector : lane.connectors) AddLine(connector.points);
    }
}

void MinimapMesh::Paint(engine::LineRenderer& line, engine::Color colour) {
    // Empties the line, so callers must set the new positions after this call.
    line.SetPositionCount(0);
    if (!line.materials().empty()) line.materials()[0]->SetColor(colour);
    line.startColor = line.endColor = colour;
}

void MinimapMesh::DrawDefaultPath(const WaypointPtr& to, bool manipulated) {
    _defaultPathManipulation = manipulated;
    std::vector<engine::Vector3> points;
    for (WaypointPtr w = to; w; w = (manipulated ? w->prevManipulated : w->prev).lock()) {
        if (static_cast<int>(points.size()) >= MinimapController::kMaxSteps) {
            engine::Log::Error(MinimapController::kLoopError);
            break;
        }
        points.push_back(w->pos);
    }
    // Kept even without a line to draw, as FollowsGuidedRoute reads it.
    startPathPositions = points;
    if (!startPath) return;
    Paint(*startPath, defaultPath);
    startPath->SetPositions(std::move(points));
}

// Exact comparison works because both positions are taken from the pos of the same waypoints.
bool MinimapMesh::FollowsGuidedRoute(const Waypoint& from) const {
    return _defaultPathManipulation &&
           std::find(startPathPositions.begin(), startPathPositions.end(), from.pos) != startPathPositions.end();
}

void MinimapMesh::DrawPath(WaypointPtr to) {
    activePath.clear();
    std::vector<engine::Vector3> points;
    if (to) {
        // Decided once at the start, so one path never mixes the two chains.
        const bool guided = FollowsGuidedRoute(*to);
        // A maxPathCount of 2 allows three points, added at sizes 0, 1 and 2.
        for (int step = 0; static_cast<int>(points.size()) <= maxPathCount; ++step) {
            if (step >= MinimapController::kMaxSteps) {
                engine::Log::Error(MinimapController::kLoopError);
                break;
            }
            points.push_back(to->pos);
            const engine::Vector3 view = cam ? cam->WorldToViewportPoint(to->pos) : engine::Vector3::zero();
            WaypointPtr next = (guided ? to->prevManipulated : to->prev).lock();
            if (!next) break;
            activePath.push_back(next);
            to = std::move(next);
            // The point beyond the limit is already in the line, and its successor in activePath.
            if (view.x > kViewportEnd || view.y > kViewportEnd) break;
        }
    }
    // activePath is complete by now, so the controller's GetPath works without a highlighter.
    if (!highlighter) return;
    Paint(*highlighter, gpsPath);
    highlighter->SetPositions(std::move(points));
}
