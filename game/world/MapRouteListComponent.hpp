// One row of the route's leg list: origin, destination and distance.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/world/MapMenu.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MapRouteListComponent : public engine::Behaviour {
public:
    engine::Ref<engine::Text> OriginText;
    engine::Ref<engine::Text> DestinationText;
    engine::Ref<engine::Text> DistanceText;
    engine::Ref<engine::Image> BGOrigin;
    engine::Ref<engine::Image> BGDestination;
    engine::Ref<engine::Image> BGDistance;

    /// "station (city)" for both ends and the distance as "<n> km".
    void SetData(const MapMenu::StopStation& station);
    /// Colours the three backgrounds.
    void SetColor(engine::Color color);
};
