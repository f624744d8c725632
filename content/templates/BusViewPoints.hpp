// The bus's view configuration for the cameras: distances, the deck view point of double-deckers, and
// the cinematic shots placed around a bus.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class BusViewPoints {
public:
    /// Template path of the cinematic camera placeholder that the gameplay scene's helper puts on the bus.
    static constexpr const char* kCinematicTemplate = "Templates/CinematicCameraPlaceholder";

    /// Registers the cinematic placeholder template.
    static void Register();
    /// Sets the view configuration of the bus template `root` (built by BusTemplates) and adds the deck
    /// view point to double-deckers.
    static void Build(engine::GameObject& root, const std::string& busId);
    /// True for the catalogue's double-deckers.
    static bool HasUpperDeck(const std::string& busId);
    /// The shots: four in order around the road ahead, a drop-down, and the fly and front views.
    static void BuildCinematicPlaceholder(engine::GameObject& root);

};
