// Shows or hides parts of the bus model by the vehicle camera mode; the player's bus goes on the "Player" layer.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/core/GameplayEvent.hpp"

/// A part is shown exactly when one of its detail classes is shown in the current camera mode.
class VehicleLODController : public engine::Behaviour {
public:
    struct LODItem {
        engine::Ref<engine::Transform> Object;
        bool HighExterior = false;
        bool LowExterior = false;
        bool HighInterior = false;
        bool LowInterior = false;
    };
    struct LODOptions {
        bool highExterior = false;
        bool lowExterior = false;
        bool highInterior = false;
        bool lowInterior = false;
    };

    std::vector<LODItem> items;

    /// The detail classes shown in a camera mode; modes outside the table show none.
    static LODOptions OptionsOf(VehicleCameraMode mode);
    void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event);
    void SetCameraMode(VehicleCameraMode mode);
    void SetItemsActive(const LODOptions& options);
    /// Only on the player's bus: every object below it on the "Exterior" layer moves to "Player".
    void SetExteriorPlayerLayer();

    void Start() override;
    void OnDestroy() override;
};
