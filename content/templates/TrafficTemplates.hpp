// Templates of the traffic vehicles: cars, a van, a truck, a coach and a motorcycle, under "Traffic/".
#pragma once

#include <memory>
#include <vector>

namespace engine {
class ObjectTemplate;
}

/// Each vehicle has the package's navigation, the game's traffic AI, simple-car physics and the game's
/// traffic car; a body collider on the "Traffic AI" layer (tagged "TrafficCar", with its AIBody marker), a
/// trigger box ahead of it as the AI's player sensor, lamps with emissive materials, a pass-by engine
/// sound, a horn for replies, and a licence plate front and rear.
class TrafficTemplates {
public:
    static void Register();
    /// Every traffic vehicle template, in the order the traffic controller lists them.
    static std::vector<std::shared_ptr<const engine::ObjectTemplate>> All();
};
