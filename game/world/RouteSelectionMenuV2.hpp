// The route selection page of the menu scene: Source, Destination and Ready tabs over the route map.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/core/JsonDatabase.hpp"
#include "game/core/MenuController.hpp"
#include "game/world/MapMenu.hpp"

class RouteDetailMenu;

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

/// The "RouteSelection" page. A marker tap on the map picks the source on the Source tab and the
/// destination on the Destination tab and moves on a tab; the Ready tab shows the route's expected
/// income. When the page opens it shows the header, binds the navigator as a back arrow, hands the
/// game mode its continue action and lets the game mode offer to continue a saved career. Ready
/// (`OnClickReady(false)`) or continuing requests an interstitial, hands the map's lists to the
/// game controller and asks the game mode to start the career.
class RouteSelectionMenuV2 : public MenuController {
public:
    enum class TabType { Source = 0, Destination = 1, Ready = 2 };

    // Set with the scene.
    engine::Ref<MapMenu> mapMenu;
    engine::Ref<engine::RectTransform> tabPanel;
    std::vector<engine::Ref<engine::Button>> tabButton;
    engine::Color tabSelected{0.0f, 0.693069f, 1.0f, 1.0f};
    engine::Color tabNormal = engine::Color::white();
    engine::Ref<engine::Button> nextTabButton;
    engine::Ref<engine::Button> previousTabButton;
    /// The Ready button.
    engine::Ref<engine::Button> goButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<RouteDetailMenu> detailPanel;

    engine::Event<> OnResetSelection;
    engine::Event<> OnClickReadyAction;

    /// The tab that the last navigation aimed at.
    int tryChangeTab = 0;
    /// Whether the pending start continues a saved career.
    bool isContinueAction = false;

    int CurrentTab() const { return _currentTab; }
    /// Recolours the old and the new tab button; the new one becomes interactable.
    void SetCurrentTab(int tab);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    /// Logs "route hide" and deactivates the page.
    void Hide() override;

    void ManageTab(int index);
    void NextTabButtonOnClick();
    void PreviousTabButtonOnClick();
    void ResetButtonOnClick() { ResetSelection(); }

    /// Starts a career: a new one (false, the Ready button) or the saved one (true).
    void OnClickReady(bool isContinue);
    /// The continue action handed to the game mode: lays the saved route out on the map again and
    /// starts it with isContinue true.
    void ContinueGameplay();
    /// Hands the map's lists to the game controller (the same list objects, not copies).
    void PrepareMapData();
    void DisplayAd();
    void ContinueEnterGameAfterAd();
    void ResetSelection();
    void Initialize();
    /// Anchors the reset button at the top right or the top left.
    void MoveResetButton(bool right);

private:
    int TabCount() const { return static_cast<int>(tabButton.size()); }
    void InvokeTab(int index);
    void SetReadyInteractable(bool interactable);
    void BindContinue();
    /// Whether both cities of the saved route are in the catalogue, joined on the world map, and
    /// its track index lies on the route they make.
    bool IsSavedRoutePlayable(const JsonDatabase::GameplayRoute& saved) const;

    int _currentTab = 0;
};
