// Builder of the menu scene "Main": the persistent game controller, the title controller and the menus.
#pragma once

namespace engine {
class Scene;
}

/// The menu scene. Its "GameController" object carries the catalogue (filled from the resource
/// "data/catalogue" before it wakes) and the player record; a second load of the scene brings a
/// copy of that object, which removes itself.
class MainScene {
public:
    static void Register();
    static void Build(engine::Scene& scene);

private:
    static void BuildGameController();
    static void BuildTitleScreen();
};
