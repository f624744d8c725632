// The accessory mount points of the bus models, their pins on the preview bus, and the livery shell.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// Mount points under the "Body" child (the accessory controller's object): roof RT2I0 (type 0),
/// visor RT5I0 (type 1), strobe RT6I0 (type 2), tyres RT7I0 (type 3) and rims RT8I0 (type 4;
/// a wide rim, type 17, goes there too). A drivable bus (one with a vehicle controller) gets the wheel registration and the
/// tyre-rim link. When the bus's livery texture has no livery material, a body shell with livery
/// and window materials is made below it.
class BusMounts {
public:
    static void Build(engine::GameObject& root, const std::string& busId);
    /// The preview's pins: one mount-point pin per mount point, and the editing pins of the visor
    /// (colour and text) and the strobe (strobe colours). Pins are on the "UI" layer.
    static void AddPins(engine::GameObject& root);
};
