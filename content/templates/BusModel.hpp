// The visible bus: body, windows, wheels, doors, lamps, dashboard, wipers, mirrors, strobe mounts, LOD groups.
#pragma once

#include <string>

#include "engine/math/Color.hpp"

namespace engine {
class GameObject;
}
class ZORVEKVehicleVisualEffects;

/// Boxes and cylinders in the bus's own space (z forward, y up, the body 11 m long and 2.5 m wide,
/// its floor 0.8 m above the root). Pieces are named where the effects and the interface look for them.
class BusModel {
public:
    /// Builds the model under `root` ("Model" with the body and every visible piece, the wheels' tyres
    /// under the existing wheel model objects when there are any).
    static void Build(engine::GameObject& root, const std::string& busId);
    /// Builds the model and gives the effects their lamps, doors, needles, wipers, mirrors and rain
    /// materials, and the bus its level-of-detail groups.
    static void BuildFor(engine::GameObject& root, const std::string& busId, ZORVEKVehicleVisualEffects& effects);
    /// The body colour of a bus: a fixed colour per catalogue id.
    static engine::Color LiveryColour(const std::string& busId);
    /// Registers "PreviewBus/<id>": the same model without physics or driving components.
    static void RegisterPreview(const std::string& busId);
    /// Registers the strobe data asset (animations and colour presets) of every bus.
    static void RegisterStrobeData();
};
