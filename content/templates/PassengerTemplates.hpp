// The passenger figures under "Passenger/..." and the passenger points of the bus.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class ZORVEKVehicleVisualEffects;

namespace PassengerTemplates {
/// The figure models a spawner chooses from; "psg_pljr1" is also the developer overlay's figure.
const std::vector<std::string>& ModelNames();
/// Registers "Passenger/<model>" for every model name.
void Register();
/// A figure: kinematic body, animator, the passenger behaviour, a capsule body tagged "Passenger"
/// that other passengers see, and a trigger volume around it that notices theirs.
void BuildFigure(engine::GameObject& root);
/// The bus's door and stair points (front and rear), its seat count and its speed sampler.
void AddBusPoints(engine::GameObject& bus, ZORVEKVehicleVisualEffects& effects);
}  // namespace PassengerTemplates
