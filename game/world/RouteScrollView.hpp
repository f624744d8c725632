// The list of the route's legs beside the map: one row per leg, alternately shaded.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "game/world/MapMenu.hpp"

class MapRouteListComponent;

namespace engine {
class RectTransform;
}

/// Rows are instances of `rowTemplate` (carrying a MapRouteListComponent) placed under `Content`,
/// which is sized to the viewport's width and the rows' height.
class RouteScrollView : public engine::Behaviour {
public:
    static constexpr float kShadedAlpha = 0.2274510f;
    static constexpr float kRowGrey = 0.7215686f;

    std::shared_ptr<const engine::ObjectTemplate> rowTemplate;
    /// Height of one row of the template.
    float rowHeight = 40.0f;
    engine::Ref<engine::RectTransform> Viewport;
    engine::Ref<engine::RectTransform> Content;
    std::vector<engine::Ref<MapRouteListComponent>> listComponents;

    /// Replaces the rows with one per leg, in order.
    void SetData(const std::vector<MapMenu::StopStation>& stations);
};
