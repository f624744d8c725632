// The minimap's drawing: a line per lane and connector, the default path and the guidance path.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "game/minimap/MinimapWaypoint.hpp"

class MinimapController;

/// Draws what the minimap road graph computes under the minimap camera. The guidance path runs from
/// the waypoint nearest to the bus for at most `maxPathCount` + 1 points and ends where it leaves the
/// camera's view.
class MinimapMesh : public engine::Behaviour {
public:
    /// A viewport coordinate beyond this ends the guidance path.
    static constexpr float kViewportEnd = 1.25f;

    engine::Ref<engine::GameObject> template_;
    engine::Ref<engine::GameObject> roadContainer;
    engine::Ref<engine::LineRenderer> highlighter;
    engine::Ref<engine::LineRenderer> startPath;
    engine::Color gpsPath = {0.2f, 0.6f, 1.0f, 1.0f};
    engine::Color defaultPath = {1.0f, 0.8f, 0.2f, 1.0f};
    int maxPathCount = 50;
    std::vector<WaypointPtr> activePath;
    engine::Ref<engine::Camera> cam;
    /// The lane array of the current track.
    std::vector<engine::TSLane> tsLanes;
    std::vector<engine::Vector3> startPathPositions;

    void Init(MinimapController& minimapController);
    void CreateMesh();
    void Reset();
    void DrawDefaultPath(const WaypointPtr& to, bool manipulated);
    void DrawPath(WaypointPtr to);
    bool DefaultPathManipulation() const { return _defaultPathManipulation; }
    /// The route a guidance path from `from` follows: the guided one when the default path is guided
    /// and `from` lies on it, else the normal one.
    bool FollowsGuidedRoute(const Waypoint& from) const;
    MinimapController* controller() const { return controller_.get(); }

private:
    void AddLine(const std::vector<engine::TSPoints>& points);
    static void Paint(engine::LineRenderer& line, engine::Color colour);

    engine::Ref<MinimapController> controller_;
    bool _defaultPathManipulation = false;
};
