/*
 * Lists the owned buses on the preview and lets the player select one of them. Enabling the page
 * runs DisplayBus, which fills the preview; a bus change there comes back through OnBusChanged to
 * SetUIByBusID, which switches the select button and the tab bar. The select button runs
 * SaveCurrentBus, which stores the choice, applies livery and horns and then tells the onBusSet
 * listeners. Two ids are kept apart: the player's selectedBusID is the stored choice,
 * currentSelectedBusId the bus last shown.
 */
#include "game/garage/GarageMenu.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/LoadBusModel.hpp"

namespace {
Player* ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}
}  // namespace

void GarageMenu::Show() {
    if (Holder) Holder->SetupNavigator(MenusHolder::NavigatorType::Back, {});
    gameObject().SetActive(true);
    if (Player* player = ThePlayer()) currentSelectedBusId = player->selectedBusID;
}

void GarageMenu::Hide() {
    Player* player = ThePlayer();
    // SetUIByBusID keeps the bus it is given in currentSelectedBusId, selected or not. Browsing
    // from a selected bus A to B and leaving gives A against B, so A is loaded again.
    if (player && player->selectedBusID != currentSelectedBusId) LoadBusModel::ReloadCurrentSelectedBus();
    if (player) currentSelectedBusId = player->selectedBusID;
    gameObject().SetActive(false);
}

void GarageMenu::Awake() {
    if (GameController* controller = GameController::Instance()) _database = controller->database;
    engine::Ref<GarageMenu> self(this);
    if (_SelectButton) _SelectButton->onClick.AddListener([self] { if (self) self->SelectButton_OnClick(); });
}

void GarageMenu::OnEnable() {
    engine::Log::Info("::: Garage menu open");
    if (_ModVehicleLabel) _ModVehicleLabel->SetActive(false);
    LoadShopDatabase();
}

void GarageMenu::Start() {
    engine::Ref<GarageMenu> self(this);
    if (ChooseBusMenu) {
        ChooseBusMenu->OnBusChanged = [self](const std::string& id) { if (self) self->SetUIByBusID(id); };
    }
    // GarageTabs::Awake hides the tab buttons; passing the selected bus here brings them back
    // through UpdateModVehicleUsageVisibility.
    if (Player* player = ThePlayer()) SetUIByBusID(player->selectedBusID);
}

void GarageMenu::LoadShopDatabase() {
    engine::Log::Info("LoadShop");
    DisplayBus();
}

void GarageMenu::DisplayBus() {
    Player* player = ThePlayer();
    if (player == nullptr || !ChooseBusMenu) return;
    engine::Log::Info("::: DisplayBus: " + player->selectedBusID);
    buses = Database::GetAllBus();
    hashSet.clear();
    for (const Bus& bus : buses) {
        // A bus counts as owned when its stored flag is exactly 1; a flag that was not written
        // reads as 0. An id that occurs twice in buses is listed once, and the list keeps the
        // order of buses.
        if (engine::StoredSettings::GetInt("ZORVEK" + bus.id, 0) == 1 &&
            std::find(hashSet.begin(), hashSet.end(), bus.id) == hashSet.end()) {
            hashSet.push_back(bus.id);
        }
    }
    Database* database = _database.get();
    if (database && database->GetBusModel(player->selectedBusID)) {
        engine::Log::Info("::: Show current BUILTIN selected bus");
        ChooseBusMenu->SetBuses(hashSet, database->GetBusModel(player->selectedBusID)->BusId);
    } else {
        ChooseBusMenu->gameObject().SetActive(true);
        // A selected id without a model in the database falls back to the first owned bus, or to
        // an empty id when none is owned.
        ChooseBusMenu->SetBuses(hashSet, hashSet.empty() ? std::string() : hashSet.front());
    }
}

void GarageMenu::SetUIByBusID(const std::string& selectedBusId) {
    Player* player = ThePlayer();
    const bool selected = player && selectedBusId == player->selectedBusID;
    if (selected) engine::Log::Info("SetUIByBusID");
    if (_SelectButton) _SelectButton->gameObject().SetActive(!selected);
    if (_SelectedButton) _SelectedButton->gameObject().SetActive(selected);
    if (_TabButtons) {
        _TabButtons->interactable = selected;
        _TabButtons->alpha = selected ? 1.0f : 0.0f;
    }
    if (selected) {
        if (auto* tabs = gameObject().GetComponent<GarageTabs>()) tabs->UpdateModVehicleUsageVisibility(false);
    }
    if (_ModVehicleLabel) _ModVehicleLabel->SetActive(false);
    currentSelectedBusId = selectedBusId;
}

// Stores the choice first and finishes in done, which LoadPlayerHorn takes as its callback;
// without a preview done runs at once. The loading screen stays up until done takes it down.
void GarageMenu::SaveCurrentBus() {
    Player* player = ThePlayer();
    if (player == nullptr || !ChooseBusMenu) return;
    EventManager::TriggerEvent(UIEvent::ShowLoading("savebus_title", LoadingMode::Plain, true, {}));
    engine::Log::Info("currnt bus");
    player->selectedBusID = ChooseBusMenu->SelectedBusId();
    player->SaveToPlayerPref();
    engine::Ref<GarageMenu> self(this);
    auto done = [self] {
        if (!self) return;
        Player* player = ThePlayer();
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        self->SetUIByBusID(player->selectedBusID);
        engine::Log::Info("Bus changed");
        engine::StoredSettings::SetInt("liveryChanged", 1);
        // Listeners run last: the horn tab's listener refills its rows from the player's audio and
        // has to find the new bus's clips there.
        for (const auto& listener : self->onBusSet) {
            if (listener) listener(player->selectedBusID);
        }
    };
    if (LoadBusModel* preview = ChooseBusMenu->_BusGarage.get()) {
        preview->SetActiveLivery(player->selectedBusID);
        preview->LoadPlayerHorn(done);
    } else {
        done();
    }
}

// Takes the loading screen down before the popup goes up. Try again repeats LoadShopDatabase and
// cancel finishes the page; both check that the page still exists, as the answer comes later.
void GarageMenu::ShowLoadError(const char* message) {
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Error;
    param->title = "popuptitle_shop";
    param->message = message;
    engine::Ref<GarageMenu> self(this);
    param->actions.emplace_back("popup_tryagain", [self] { if (self) self->LoadShopDatabase(); });
    param->actions.emplace_back("popup_cancel", [self] { if (self) self->CloseShop(); });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void GarageMenu::OnErrorLoadStoreItem(const std::string&) { ShowLoadError("popup_loadshop_error"); }

void GarageMenu::OnErrorLoadCatalogItem(const std::string&) { ShowLoadError("popup_loadcatalog_error"); }
