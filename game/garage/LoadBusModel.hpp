// The bus preview loader of the menu scene; so far only the check that makes the selected bus a catalogue bus.
#pragma once

#include "engine/core/Behaviour.hpp"

/// The menu scene's bus preview, held by the title controller.
class LoadBusModel : public engine::Behaviour {
public:
    /// When the player record exists and its selected bus id is not empty, replaces an id that no
    /// catalogue bus has by the id of the catalogue's first bus. An empty id is left alone.
    /// (Showing the bus in the preview waits for the preview templates.)
    static void ReloadCurrentSelectedBus();
};
