// The gameplay scene's driving interface: touch controls with the HUD, both dashboard placements, pause, crane and settings.
#pragma once

namespace engine {
class GameObject;
}

/// Builder of the in-drive interface template (`content::kInterfaceTemplate`). The touch controls
/// are regions under "DynamicController" named as the HUD's opacity states expect; the dashboard
/// canvas holds the upper-right panel and the panel shown beside the GPS screen in the driver view;
/// the pause menu, crane panel, crane overlay and settings page start hidden.
class DriveInterface {
public:
    /// Button labels of the pause menu, found by the runner and the tests.
    static constexpr const char* kResumeLabel = "Resume";
    static constexpr const char* kSettingsLabel = "Settings";
    static constexpr const char* kExitLabel = "Exit Route";

    static void Build(engine::GameObject& root);
};
