// Where the cameras look at and sit on a vehicle, and how far the chase view keeps off.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

/// The view configuration a vehicle carries for the cameras. Points are optional: an empty look-at point
/// means the vehicle itself; an empty deck view point means the vehicle has no upper deck view.
class VehicleViewConfig : public Component {
public:
    Ref<Transform> lookAtPoint;
    Ref<Transform> driverViewPoint;
    Ref<Transform> deckViewPoint;
    float viewDistance = 10.0f;
    float viewHeight = 3.5f;
    float viewDamping = 3.0f;
    float viewMinDistance = 4.0f;
    float viewMinHeight = 1.0f;

    bool HasDeckViewPoint() const { return static_cast<bool>(deckViewPoint); }
};

}  // namespace engine
