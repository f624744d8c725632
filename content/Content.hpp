// The sample world: registers every scene and object template with the engine.
#pragma once

#include <filesystem>

namespace content {

/// Scene names.
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kGameplayScene = "Gameplay";

/// Template paths of the per-route objects.
inline constexpr const char* kDayNightTemplate = "Templates/DayNight";
inline constexpr const char* kInterfaceTemplate = "Templates/InDriveInterface";

/// The folder of the sample world's resource files (language tables, catalogue data).
std::filesystem::path ResourceRoot();

/// Registers every scene and template of the sample world with the current engine. Call once
/// after the engine is created (its registries start empty); the bus templates are made for
/// every bus of the catalogue resource "data/catalogue".
void RegisterAll();

}  // namespace content
