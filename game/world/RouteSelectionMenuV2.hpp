// The route selection page of the menu scene: offers to continue a saved career and starts a career route.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/core/MenuController.hpp"
#include "game/world/MapMenu.hpp"

namespace engine {
class Button;
}

/// The "RouteSelection" page. When it opens it shows the header, binds the navigator as a back
/// arrow, hands the game mode its continue action and lets the game mode offer to continue a
/// saved career. Its Ready button (`goButton`, bound with the scene to `OnClickReady(false)`)
/// requests an interstitial, hands the chosen route's lists to the game controller and asks the
/// game mode to start the career.
///
/// The city map with its source, destination and Ready tabs is not built yet; `routeLayout`
/// stands in for it and is set with the scene.
class RouteSelectionMenuV2 : public MenuController {
public:
    /// What the city map holds once a route is chosen: the city ids in driving order, the tracks
    /// of the route and one minimap id per track. The game controller takes these very lists.
    struct MapSelection {
        std::shared_ptr<std::vector<std::string>> ShortestPath = std::make_shared<std::vector<std::string>>();
        std::shared_ptr<std::vector<std::shared_ptr<MapMenu::MapTrack>>> SelectedTrack =
            std::make_shared<std::vector<std::shared_ptr<MapMenu::MapTrack>>>();
        std::shared_ptr<std::vector<std::string>> SelectedMinimapList = std::make_shared<std::vector<std::string>>();
    };

    /// Lays out a route as the city map would: through the given city ids (driving order) when
    /// `cities` is given, else the route the player picked on the map. Returns the selection;
    /// empty lists when there is no route.
    using RouteLayout = std::function<MapSelection(const std::vector<std::string>* cities)>;

    /// The Ready button.
    engine::Ref<engine::Button> goButton;
    /// Stand-in for the city map; without one the page starts nothing.
    RouteLayout routeLayout;
    /// Whether the pending start continues a saved career.
    bool isContinueAction = false;

    /// The selection handed to the game controller by the last start.
    const MapSelection& Selection() const { return selection_; }

    void Show() override;
    /// Logs "route hide" and deactivates the page.
    void Hide() override;

    /// Starts a career: a new one (false, the Ready button) or the saved one (true).
    void OnClickReady(bool isContinue);
    /// The continue action handed to the game mode: rebuilds the saved route's tracks and starts
    /// it with isContinue true.
    void ContinueGameplay();
    /// Hands the selection's lists to the game controller (the same list objects, not copies).
    void PrepareMapData();
    void DisplayAd();
    void ContinueEnterGameAfterAd();

    void OnEnable() override;

private:
    void SetReadyInteractable(bool interactable);
    /// The saved route laid out through the shortest path between its cities.
    MapSelection LayOutSavedRoute(const JsonDatabase::GameplayRoute& saved) const;
    /// Whether both cities of the saved route are in the catalogue and its track index lies on the
    /// route (any index from 0 when there is no layout to count the tracks).
    bool IsSavedRoutePlayable(const JsonDatabase::GameplayRoute& saved) const;

    MapSelection selection_;
};
