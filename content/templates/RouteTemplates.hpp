// Templates of the objects the game controller makes for each route: day/night and the in-drive interface.
#pragma once

namespace engine {
class GameObject;
}

/// The day/night template (controller with its rain scheduler) and the in-drive interface
/// template (controller with its touch-control rig and dashboard).
class RouteTemplates {
public:
    /// Hour the sample sky clock starts at.
    static constexpr float kStartHour = 9.0f;
    /// Minutes of play a whole day of the sky clock lasts when the time cycle is on.
    static constexpr float kDayLengthMinutes = 24.0f;

    static void Register();
    static void BuildDayNight(engine::GameObject& root);
    static void BuildInterface(engine::GameObject& root);
};
