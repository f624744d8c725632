// The scene of the walking driver: a floor, the driver character with its animator and camera rig, and an objective.
#pragma once

namespace engine {
class Scene;
}

/// Registered as "WalkingDriver". The driver stands at the origin facing +z on a 40 x 40 m floor,
/// the rig's camera mount 2 m up and 4 m behind; an object named "Objective" stands 6 m ahead.
class WalkingDriverScene {
public:
    static constexpr const char* kSceneName = "WalkingDriver";
    static constexpr float kWalkSpeed = 1.5f;

    static void Register();
    static void Build(engine::Scene& scene);
};
