/*
 * Drives the choice of a route tab by tab and the start of a career from it. Tab changes from the
 * arrows and from a reset go through the tab button's own click event, so ManageTab and whatever
 * else listens there run just as for a tap. Both ways into the game meet in OnClickReady, which
 * leads through DisplayAd to ContinueEnterGameAfterAd, where the map's lists are handed over
 * before StartGame. ContinueGameplay first rebuilds those lists from the saved route.
 */
#include "game/world/RouteSelectionMenuV2.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/world/RouteDetailMenu.hpp"

namespace {
void ChangeButtonNormalColor(engine::Button& button, engine::Color color) { button.colors.normalColor = color; }

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) {
        button->gameObject().SetActive(shown);
    }
}
}  // namespace

void RouteSelectionMenuV2::Awake() {
    // The listeners hold a Ref and test it on each click, so a click that comes after the page is
    // gone does nothing.
    engine::Ref<RouteSelectionMenuV2> self(this);
    for (int i = 0; i < TabCount(); ++i) {
        if (tabButton[i]) {
            tabButton[i]->onClick.AddListener([self, i] {
                if (self) self->ManageTab(i);
            });
        }
    }
    if (resetButton) {
        resetButton->onClick.AddListener([self] {
            if (self) self->ResetButtonOnClick();
        });
    }
    if (previousTabButton) {
        previousTabButton->onClick.AddListener([self] {
            if (self) self->PreviousTabButtonOnClick();
        });
    }
    if (nextTabButton) {
        nextTabButton->onClick.AddListener([self] {
            if (self) self->NextTabButtonOnClick();
        });
    }
}

void RouteSelectionMenuV2::Start() { Initialize(); }

void RouteSelectionMenuV2::BindContinue() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    engine::Ref<RouteSelectionMenuV2> self(this);
    // ContinueGameplay clears this action when it runs, so it has to be bound again before another
    // continue can work; OnEnable and the last callback of StartGame do that.
    controller->gameMode->OnContinue = [self] {
        if (self) {
            self->ContinueGameplay();
        }
    };
}

void RouteSelectionMenuV2::OnEnable() {
    EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(true, true));
    if (Holder) {
        Holder->SetupNavigator(MenusHolder::NavigatorType::Back, nullptr);
    }
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    GameMode* mode = controller->gameMode;
    BindContinue();
    // The order matters: the state is loaded before IsFinished and LastRoute are asked about it,
    // and the action is bound before the popup can offer it.
    mode->LoadGameplayState();
    if (!mode->IsFinished() && !IsSavedRoutePlayable(mode->LastRoute())) {
        // Continuing it would wait on a track that never loads, at every later start too.
        engine::Log::Warning("Saved career record is unreadable: its cities or track are not on the map; it is dropped for a new route");
        mode->ResetState();
    }
    mode->ShowContinueGamePopup();
}

// Deactivating the page also drops the choice, so it opens on the first tab with no cities picked.
void RouteSelectionMenuV2::OnDisable() { ResetSelection(); }

bool RouteSelectionMenuV2::IsSavedRoutePlayable(const JsonDatabase::GameplayRoute& saved) const {
    GameController* controller = GameController::Instance();
    const auto source = Database::GetCity(saved.sourceCity);
    // The index is checked for being negative here because the comparison at the end casts it to
    // an unsigned type, where -1 would become a huge number.
    if (!source || !Database::GetCity(saved.destinationCity) || saved.trackIndex < 0 || controller == nullptr ||
        controller->database == nullptr) {
        return false;
    }
    const std::vector<std::string> path =
        controller->database->worldMap.shortest_path(saved.destinationCity, saved.sourceCity);
    // A route from a city to itself has no track to end on: it would be continued for ever.
    if (path.size() < 2 || saved.sourceCity == saved.destinationCity) {
        return false;
    }
    // Tracks of the route the map lays out: every city and every track between two of them.
    std::size_t tracks = path.size();
    // The count starts with one per city and adds the tracks of each way between neighbours. Three
    // cities with 2 tracks on the first way and 1 on the second give 3 + 2 + 1 = 6, so indices 0
    // to 5 are accepted.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto city = Database::GetCity(path[i]);
        const City::Neighbor* way = city ? city->GetNeighbor(path[i + 1]) : nullptr;
        if (way != nullptr && way->tracks) {
            tracks += way->tracks->size();
        }
    }
    return static_cast<std::size_t>(saved.trackIndex) < tracks;
}

void RouteSelectionMenuV2::Show() { gameObject().SetActive(true); }

void RouteSelectionMenuV2::Hide() {
    engine::Log::Info("route hide");
    gameObject().SetActive(false);
}

void RouteSelectionMenuV2::SetCurrentTab(int tab) {
    // The old button is recoloured before the index changes. When old and new are the same tab,
    // the selected colour is written last and stays.
    if (_currentTab >= 0 && _currentTab < TabCount() && tabButton[_currentTab]) {
        ChangeButtonNormalColor(*tabButton[_currentTab], tabNormal);
    }
    _currentTab = tab;
    if (tab >= 0 && tab < TabCount() && tabButton[tab]) {
        tabButton[tab]->interactable = true;
        ChangeButtonNormalColor(*tabButton[tab], tabSelected);
    }
}

void RouteSelectionMenuV2::InvokeTab(int index) {
    // The handlers run whether or not the button may be tapped yet.
    if (index >= 0 && index < TabCount() && tabButton[index]) {
        // Reaches ManageTab through the listener added in Awake, so before Awake has run this call
        // would not change the tab.
        tabButton[index]->onClick.Invoke();
    }
}

void RouteSelectionMenuV2::ManageTab(int index) {
    SetCurrentTab(index);
    // Brings the aimed-at tab back in line with the shown one, also when a tab button was tapped
    // directly.
    tryChangeTab = index;
    if (_currentTab == 0) {
        SetShown(previousTabButton, false);
    } else if (_currentTab < TabCount() - 1) {
        SetShown(previousTabButton, true);
        SetShown(nextTabButton, true);
    } else {
        SetShown(nextTabButton, false);
    }
    if (!detailPanel) {
        return;
    }
    if (_currentTab == static_cast<int>(TabType::Ready)) {
        if (mapMenu) {
            // The lists are handed over before SetVisible, because showing the panel runs its
            // OnEnable, which computes the income from them.
            detailPanel->SetCityList(mapMenu->ShortestPath());
        }
        if (GameController* controller = GameController::Instance(); controller && controller->database) {
            detailPanel->SetDistanceList(controller->database->worldMap.DistanceResult());
        }
        detailPanel->SetVisible(true);
    } else {
        detailPanel->SetVisible(false);
    }
}

void RouteSelectionMenuV2::NextTabButtonOnClick() {
    // Stops at the last tab: with three tabs, tab 2 aims at min(3, 2) = 2. The inner max keeps the
    // target at 0 when there are no tabs.
    const int target = std::min(_currentTab + 1, std::max(TabCount() - 1, 0));
    tryChangeTab = target;
    const bool noSource = !mapMenu || mapMenu->SourceCity() == nullptr;
    const bool noDestination = !mapMenu || mapMenu->DestinationCity() == nullptr;
    // A tab opens only once the city picked on the tab before it is known. Without a source, Next
    // on tab 0 aims at 1, falls back to 0 and leaves the page as it was.
    if ((target == static_cast<int>(TabType::Destination) && noSource) ||
        (target == static_cast<int>(TabType::Ready) && noDestination)) {
        tryChangeTab = target - 1;
        return;
    }
    InvokeTab(target);
}

void RouteSelectionMenuV2::PreviousTabButtonOnClick() {
    // Counts from the aimed-at tab, which ManageTab keeps equal to the current one. On tab 0 it
    // stays at 0 and runs that tab's handlers again.
    tryChangeTab = std::max(0, tryChangeTab - 1);
    InvokeTab(tryChangeTab);
}

void RouteSelectionMenuV2::Initialize() {
    for (const auto& button : tabButton) {
        if (button) {
            button->interactable = false;
        }
    }
    // Comes after the loop because SetCurrentTab makes the first tab's button interactable again;
    // the other way round all tabs would be locked.
    InvokeTab(0);
    SetShown(previousTabButton, false);
}

void RouteSelectionMenuV2::ResetSelection() {
    Initialize();
    if (mapMenu) {
        mapMenu->SetSourceCity(static_cast<CityOnMap*>(nullptr));
        mapMenu->SetDestinationCity(static_cast<CityOnMap*>(nullptr));
        mapMenu->ClearLine();
    }
    SetReadyInteractable(true);
    // Raised last, so listeners find the tabs, the cities and the line already reset.
    OnResetSelection();
}

void RouteSelectionMenuV2::MoveResetButton(bool right) {
    auto* rect = resetButton ? resetButton->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    // Both anchors get the same point, which pins the button to a corner instead of stretching it.
    // The offset then points inwards: x is -50 from the right edge and 50 from the left.
    const engine::Vector2 anchor = right ? engine::Vector2{1.0f, 1.0f} : engine::Vector2{0.0f, 1.0f};
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(right ? engine::Vector2{-50.0f, -90.0f} : engine::Vector2{50.0f, -130.0f});
}

void RouteSelectionMenuV2::SetReadyInteractable(bool interactable) {
    if (goButton) {
        goButton->interactable = interactable;
    }
}

void RouteSelectionMenuV2::OnClickReady(bool isContinue) {
    // Locked first, so a second press cannot start the game twice while the first start is under
    // way. Both callbacks given to StartGame unlock it.
    SetReadyInteractable(false);
    // Kept in a field because DisplayAd passes nothing on; ContinueEnterGameAfterAd reads it for
    // StartGame.
    isContinueAction = isContinue;
    DisplayAd();
}

void RouteSelectionMenuV2::DisplayAd() {
    if (AdManager::instance != nullptr) {
        AdManager::instance->ShowInterstitial();
    }
    // Called as soon as the request returns, and also without an ad manager, so the start does not
    // depend on an advertisement being there.
    ContinueEnterGameAfterAd();
}

void RouteSelectionMenuV2::ContinueEnterGameAfterAd() {
    // Comes before the event and StartGame, so both find the chosen route in the game controller.
    PrepareMapData();
    OnClickReadyAction();
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    engine::Ref<RouteSelectionMenuV2> self(this);
    // The first callback only gives the Ready button back. The second also binds the continue
    // action again and finishes the page.
    controller->gameMode->StartGame(
        isContinueAction,
        [self] {
            if (self) {
                self->SetReadyInteractable(true);
            }
        },
        [self] {
            if (!self) {
                return;
            }
            self->SetReadyInteractable(true);
            self->BindContinue();
            self->Finish();
        });
}

void RouteSelectionMenuV2::PrepareMapData() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || !mapMenu) {
        return;
    }
    controller->shortestPath = mapMenu->ShortestPath();
    controller->playerTracks = mapMenu->SelectedTrack();
    controller->minimapIDs = mapMenu->SelectedMinimapList();
}

void RouteSelectionMenuV2::ContinueGameplay() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    // One binding serves one continue, so a repeated call cannot start the saved route again.
    controller->gameMode->OnContinue = nullptr;
    if (mapMenu && controller->database != nullptr) {
        const JsonDatabase::GameplayRoute& saved = controller->gameMode->LastRoute();
        // Searching from the destination back gives the list from the source on.
        mapMenu->GetDetailTrack(controller->database->worldMap.shortest_path(saved.destinationCity, saved.sourceCity));
    }
    // Has to follow the layout above, since this call hands the map's current lists to the game
    // controller.
    OnClickReady(true);
    if (AdManager::instance != nullptr) {
        AdManager::instance->HideBigBanner();
    }
}
