// Templates "Bus/<id>" of the player's bus, one per catalogue bus.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

/// The player bus templates. Each carries, as the spawn expects: the trigger monitor (disabled
/// until the gameplay scene is prepared), the body pause, an active "Body" child with the
/// accessory controller and an inactive "Livery" child with the livery texture.
class BusTemplates {
public:
    /// Registers "Bus/<id>" for every bus of the catalogue resource "data/catalogue".
    static void Register();
    /// The bus ids of a catalogue JSON text, in catalogue order; none for malformed text.
    static std::vector<std::string> BusIds(const std::string& catalogueJson);
    static void Build(engine::GameObject& root, const std::string& busId);
};
