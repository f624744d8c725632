#include "game/world/RouteSelectionMenuV2.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"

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
    engine::Ref<RouteSelectionMenuV2> self(this);
    mode->OnContinue = [self] {
        if (self) {
            self->ContinueGameplay();
        }
    };
    mode->LoadGameplayState();
    if (!mode->IsFinished() && !IsSavedRoutePlayable(mode->LastRoute())) {
        // Continuing it would wait on a track that never loads, at every later start too.
        engine::Log::Warning("Saved career record is unreadable: its cities or track are not on the map; it is dropped for a new route");
        mode->ResetState();
    }
    mode->ShowContinueGamePopup();
}

RouteSelectionMenuV2::MapSelection RouteSelectionMenuV2::LayOutSavedRoute(const JsonDatabase::GameplayRoute& saved) const {
    GameController* controller = GameController::Instance();
    if (!routeLayout || controller == nullptr || controller->database == nullptr) {
        return {};
    }
    // Searching from the destination to the source gives a list that runs from the source on.
    const std::vector<std::string> cities =
        controller->database->worldMap.shortest_path(saved.destinationCity, saved.sourceCity);
    return routeLayout(&cities);
}

bool RouteSelectionMenuV2::IsSavedRoutePlayable(const JsonDatabase::GameplayRoute& saved) const {
    if (Database::GetCity(saved.sourceCity) == nullptr || Database::GetCity(saved.destinationCity) == nullptr) {
        return false;
    }
    if (saved.trackIndex < 0) {
        return false;
    }
    // Without the city map's layout the tracks of the route are not known here.
    return !routeLayout || static_cast<std::size_t>(saved.trackIndex) < LayOutSavedRoute(saved).SelectedTrack->size();
}

void RouteSelectionMenuV2::Show() { gameObject().SetActive(true); }

void RouteSelectionMenuV2::Hide() {
    engine::Log::Info("route hide");
    gameObject().SetActive(false);
}

void RouteSelectionMenuV2::SetReadyInteractable(bool interactable) {
    if (goButton) {
        goButton->interactable = interactable;
    }
}

void RouteSelectionMenuV2::OnClickReady(bool isContinue) {
    SetReadyInteractable(false);
    isContinueAction = isContinue;
    DisplayAd();
}

void RouteSelectionMenuV2::DisplayAd() {
    if (AdManager::instance != nullptr) {
        AdManager::instance->ShowInterstitial();
    }
    ContinueEnterGameAfterAd();
}

void RouteSelectionMenuV2::ContinueEnterGameAfterAd() {
    PrepareMapData();
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    engine::Ref<RouteSelectionMenuV2> self(this);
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
            if (GameController* gc = GameController::Instance(); gc != nullptr && gc->gameMode != nullptr) {
                gc->gameMode->OnContinue = [self] {
                    if (self) {
                        self->ContinueGameplay();
                    }
                };
            }
            self->Finish();
        });
}

void RouteSelectionMenuV2::PrepareMapData() {
    // A new career takes the route picked on the map; a continued one was laid out already.
    if (!isContinueAction && routeLayout) {
        selection_ = routeLayout(nullptr);
    }
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        return;
    }
    controller->shortestPath = selection_.ShortestPath;
    controller->playerTracks = selection_.SelectedTrack;
    controller->minimapIDs = selection_.SelectedMinimapList;
}

void RouteSelectionMenuV2::ContinueGameplay() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->gameMode == nullptr) {
        return;
    }
    controller->gameMode->OnContinue = nullptr;
    if (routeLayout) {
        selection_ = LayOutSavedRoute(controller->gameMode->LastRoute());
    }
    OnClickReady(true);
    if (AdManager::instance != nullptr) {
        AdManager::instance->HideBigBanner();
    }
}
