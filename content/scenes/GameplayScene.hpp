// Builder of the gameplay scene "Gameplay": route controller, bus spawner, main camera and the route's interface.
#pragma once

namespace engine {
class Scene;
}

/// The gameplay scene a career route is driven in. The route's track scenes are added beside it.
/// Its canvas "Interface" carries the loading listener with its overlays and full-screen bar, the
/// popup page (opened without a menu holder) and the notification area; "TimedAds" requests the
/// timed interstitials.
class GameplayScene {
public:
    static void Register();
    static void Build(engine::Scene& scene);

private:
    static void BuildInterface();
};
