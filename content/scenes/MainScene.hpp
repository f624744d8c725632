// Builder of the menu scene "Main": the persistent controller and services, the title controller and the menus.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class Database;

/// The menu scene. Its "GameController" object carries the catalogue (filled from the resource
/// "data/catalogue" before it wakes) and the player record; a second load of the scene brings a
/// copy of that object, which removes itself. The first load also brings the persistent
/// "Services" object (advertising, remote configuration, advertising source) with the
/// advertisement-loading overlay and the no-network panel; later loads leave it out.
///
/// The interface: a canvas "Menus" with the menu holder and its navigator button, the header bar,
/// the pages "MainMenu", "RouteSelection", "SettingsMenu", "SideJobMenu" and the popup page, the
/// loading listener with its overlays and full-screen bar, the notification area, the timed
/// message line and the log line.
class MainScene {
public:
    static void Register();
    static void Build(engine::Scene& scene);

private:
    static Database* BuildGameController();
    static void BuildServices();
    static void BuildInterface(const Database& database);
    static void BuildTitleScreen(engine::GameObject& menusObject);
};
