// Templates "Bus/<id>" of the player's bus, one per catalogue bus.
#pragma once

#include <string>
#include <vector>

#include "game/bus/MachineController.hpp"

namespace engine {
class GameObject;
}

/// The player bus templates. Each is a drivable bus: on its root the "Player"-tagged body collider on
/// layer "Player", the rigid body, the vehicle controller with four wheels and its view points, the
/// input reader, the sound model, the visual effects with the lamps, the body pause (frozen until
/// released) and the machine controller (series, keys, tank, metres per litre); beside them, as
/// the spawn expects, the trigger monitor (disabled until the gameplay scene is prepared), an
/// active "Body" child with the accessory controller, and on the root the livery texture, which puts
/// its copies of the model's body and window materials on the model.
class BusTemplates {
public:
    /// Registers "Bus/<id>" for every bus of the catalogue resource "data/catalogue".
    static void Register();
    /// The bus ids of a catalogue JSON text, in catalogue order; none for malformed text.
    static std::vector<std::string> BusIds(const std::string& catalogueJson);
    static void Build(engine::GameObject& root, const std::string& busId);
    /// The control series of a catalogue bus.
    static MachineController::Series SeriesOf(const std::string& busId);
};
