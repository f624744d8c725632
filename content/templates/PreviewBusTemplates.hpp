// Templates "PreviewBus/<id>": the bus models shown standing in the garage, one per catalogue bus.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// A preview bus has no physics: a "Body" child with the accessory controller, its mount points and
/// their pins, and a "Livery" child with the livery texture and its materials.
class PreviewBusTemplates {
public:
    /// Registers "PreviewBus/<id>" for every bus of the catalogue resource "data/catalogue".
    static void Register();
    static void Build(engine::GameObject& root, const std::string& busId);
};
