/*
 * Steps through the owned buses in a ring and rebuilds the preview for the chosen one. SetBuses
 * and Step pick the id, and ChangeBus starts the preview routine and notifies the owner. The
 * routine spans several frames, with isLoading holding off further steps until it ends.
 */
#include "game/garage/ChooseBus.hpp"

#include <algorithm>

#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/CustomFileNames.hpp"
#include "game/garage/LoadBusModel.hpp"

// Looks the preview up again while the cached reference is empty, so it may appear after Awake.
// Callers must handle null.
LoadBusModel* ChooseBus::BusGarage() {
    if (!_BusGarage) {
        if (TitleScreenController* title = TitleScreenController::Instance(); title && title->LoadBus) {
            _BusGarage = title->LoadBus.get();
        }
    }
    return _BusGarage.get();
}

void ChooseBus::Awake() { BusGarage(); }

void ChooseBus::OnEnable() {
    busLiveryModel.reset();
    selectedBusId.clear();
}

void ChooseBus::RefreshFullBusList() { buses = GameController::GetAllBuses(&purchasedBusList); }

void ChooseBus::SetBuses(std::vector<std::string> busList, std::string selectedBus) {
    purchasedBusList = std::move(busList);
    RefreshFullBusList();
    selectedBusId = std::move(selectedBus);
    SetChooseButton(buses.size() > 1);
    ChangeBus();
}

void ChooseBus::SetChooseButton(bool enable) {
    for (auto& button : ChooseBusButtons) {
        if (button) button->SetActive(enable);
    }
}

void ChooseBus::ChangeBus() {
    ShowBus();
    SetSelectedBus();
    if (OnBusChanged) OnBusChanged(selectedBusId);
}

void ChooseBus::Up() { Step(1); }

void ChooseBus::Down() { Step(-1); }

void ChooseBus::Step(int direction) {
    if (isLoading) return;
    RefreshFullBusList();
    const auto it = std::find(buses.begin(), buses.end(), selectedBusId);
    if (it != buses.end()) {
        const int count = static_cast<int>(buses.size());
        // Adding count keeps the left side of % from going negative: with 3 buses, stepping down
        // from 0 gives (0 - 1 + 3) % 3 = 2, and up from 2 gives (2 + 1 + 3) % 3 = 0.
        const int index = (static_cast<int>(it - buses.begin()) + direction + count) % count;
        selectedBusId = buses[static_cast<std::size_t>(index)];
    } else {
        const auto all = Database::GetAllBus();
        selectedBusId = all.empty() ? std::string() : all.front().id;
    }
    ChangeBus();
}

void ChooseBus::ShowBus() {
    if (isLoading) return;
    StartRoutine(ShowingSequence());
}

// Loads the model first, then applies livery and accessories to it. Every path must reach the end,
// or isLoading stays set and blocks Step and ShowBus.
engine::Routine ChooseBus::ShowingSequence() {
    isLoading = true;
    EventManager::TriggerEvent(UIEvent::ShowLoading("", LoadingMode::PlainTransparent, true, {}));
    co_await engine::NextFrame();
    // Cleared before the call, so a callback that fires at once is not lost.
    previewDone_ = false;
    if (LoadBusModel* preview = BusGarage()) {
        engine::Ref<ChooseBus> self(this);
        preview->ShowBus(selectedBusId, [self] { if (self) self->previewDone_ = true; }, false);
    } else {
        // With no preview there is no callback to wait for.
        previewDone_ = true;
    }
    while (!previewDone_) co_await engine::NextFrame();
    busData = Database::GetBus(selectedBusId);
    if (BusIdText) BusIdText->SetText(busData.model);
    busLiveryModel.reset();
    GameController* controller = GameController::Instance();
    if (controller && controller->player) {
        if (BusLiveryModel* record = controller->player->settings->customLivery.GetLivery(selectedBusId)) {
            // Copied, so the chooser holds no pointer into the player's settings.
            busLiveryModel = *record;
        }
    }
    // Asked for again because frames have passed since the first lookup.
    if (LoadBusModel* preview = BusGarage()) {
        if (busLiveryModel) {
            preview->SetLivery(selectedBusId, busLiveryModel->liveryName,
                               CustomFileNames::LiveryCacheKey(busLiveryModel->liveryName), false);
        } else {
            preview->SetDefaultLivery(selectedBusId);
        }
        preview->SetBusAccessories(selectedBusId);
    }
    co_await engine::WaitForEndOfFrame();
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    isLoading = false;
}
