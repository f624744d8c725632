// Builder of the settings page with its widgets and the screen-resolution dropdown.
#pragma once

#include <vector>

#include "game/core/CatalogueRecords.hpp"

namespace engine {
class Transform;
}
class SettingsMenu;

/// The "SettingsMenu" page, made inactive under `parent`. Steering kinds are radio buttons bound to
/// the catalogue steering id of their mode (`steers`); graphics levels 1, 3 and 5, light levels
/// 0 to 2 and shadow levels 0 and 1 are radio buttons "Toggle<level>"; four traffic densities;
/// sensitivity 0 to 100 in whole numbers; driver position -45 to 45; a resolution dropdown.
class SettingsPage {
public:
    static constexpr float kSensitivityMax = 100.0f;
    static constexpr float kDriverPositionRange = 45.0f;

    static SettingsMenu* Build(engine::Transform* parent, const std::vector<Steer>& steers);
};
