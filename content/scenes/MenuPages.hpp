// Builders of the menu scene's own pages: main menu, header bar, side jobs and route selection.
#pragma once

namespace engine {
class Transform;
}
class Database;
class HeaderMenu;
class MainMenu;
class MenusHolder;
class RouteSelectionMenuV2;
class SideJobsDialog;

/// Each page is made inactive under `parent` with its scene-authored id; the caller registers it
/// with the holder. The labels are what the runner's driver looks for.
class MenuPages {
public:
    /// Buttons "Career", "Garage", "Shop", "Settings", the slide button ">" and the six buttons
    /// without behaviour; a slide panel on the left of the screen with its arrow.
    static MainMenu* BuildMainMenu(engine::Transform* parent);
    /// Player name and money, the "Side Jobs" button with its animator and badge (the count inside
    /// it), and the "+" money button. Made active: the header shows from the first frame.
    static HeaderMenu* BuildHeader(engine::Transform* parent, MenusHolder* holder);
    /// The offer panel, the reward and the count, the "Watch Ad", "No Jobs Left" and "Wait"
    /// buttons, the wait notice and "Close".
    static SideJobsDialog* BuildSideJobs(engine::Transform* parent, HeaderMenu* header);
    /// The title and the route map with its tabs and the "Ready" button (RouteMapPage).
    static RouteSelectionMenuV2* BuildRouteSelection(engine::Transform* parent, const Database& database);
};
