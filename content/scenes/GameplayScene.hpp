// Builder of the gameplay scene "Gameplay": the route scene controller, the bus spawner and the main camera.
#pragma once

namespace engine {
class Scene;
}

/// The gameplay scene a career route is driven in. The route's track scenes are added beside it.
class GameplayScene {
public:
    static void Register();
    static void Build(engine::Scene& scene);
};
