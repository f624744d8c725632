/*
 * Runs the bus shop page over the database's shop records. Each time the page is enabled it
 * refreshes their ownership flags from stored settings and passes them to the chooser, which
 * reports the shown bus back so that the right button appears. Buying works on the chooser's
 * current record, the same object as in the database, so its changes need no copying back. The
 * loading screen raised at the start of a purchase is lowered on every way out.
 */
#include "game/garage/ShopMenu.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/ShopChooseBus.hpp"

void ShopMenu::Awake() {
    if (GameController* controller = GameController::Instance()) _database = controller->database;
    // The listener holds a Ref and tests it before use, so a click after the page is gone does
    // nothing.
    engine::Ref<ShopMenu> self(this);
    if (_buyButton) _buyButton->onClick.AddListener([self] { if (self) self->BuyButton_OnClick(); });
}

void ShopMenu::Start() {
    engine::Ref<ShopMenu> self(this);
    if (_shopChooseBusMenu) {
        _shopChooseBusMenu->OnBusChanged = [self](ShopBusModel& record) {
            if (self) self->ShopChooseBus_OnBusChanged(record);
        };
        // The first opening showed its bus before this subscription; its buttons follow it now,
        // so that an owned bus never offers "Buy".
        if (ShopBusModel* shown = _shopChooseBusMenu->GetCurrentBusModel()) UpdateBuyButton(*shown);
    }
}

void ShopMenu::OnEnable() {
    if (Holder) Holder->SetupNavigator(MenusHolder::NavigatorType::Back, {});
    // Repeated on every enabling, so a bus that became owned while the page was closed shows
    // correctly.
    OnFinishLoadShop();
}

void ShopMenu::Show() { gameObject().SetActive(true); }

void ShopMenu::Hide() { gameObject().SetActive(false); }

void ShopMenu::OnFinishLoadShop() {
    if (!_database || !_shopChooseBusMenu) return;
    // Ownership is refreshed before the chooser reports the shown bus, so that the buy button of
    // an owned bus is hidden from the first report on.
    TitleScreenController* title = TitleScreenController::Instance();
    for (ShopBusModel& record : _database->shopBusData) {
        // Resets the accessories of each bus for sale, owned or not, before the chooser shows any
        // of them.
        if (title && title->LoadBus) title->LoadBus->SetDefaultBusAccessories(record.BusId);
        // Only a stored value of exactly 1 means owned; a missing setting reads as 0.
        record.IsInInventory = engine::StoredSettings::GetInt("ZORVEK" + record.BusId, 0) == 1;
    }
    // Passed by reference, and the chooser keeps pointers into it, so shopBusData must not grow or
    // shrink while the shop uses it.
    _shopChooseBusMenu->SetBuses(_database->shopBusData);
}

void ShopMenu::BuyButton_OnClick() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("Load Store", LoadingMode::Plain, true, {}));
    GameController* controller = GameController::Instance();
    ShopBusModel* record = _shopChooseBusMenu ? _shopChooseBusMenu->GetCurrentBusModel() : nullptr;
    // Nothing has been changed yet, so leaving here only has to lower the loading screen.
    if (record == nullptr || controller == nullptr || controller->player == nullptr) {
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        return;
    }
    // The flag is a copy of the setting taken when the page was enabled, so the setting is read
    // again; either one is enough to refuse the charge.
    if (record->IsInInventory || engine::StoredSettings::GetInt("ZORVEK" + record->BusId, 0) == 1) {
        // An owned bus is never charged for again.
        UpdateBuyButton(*record);
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        return;
    }
    const int price = record->VirtualCurrencyPrices;
    Player& player = *controller->player;
    // Money equal to the price is enough: with a price of 500, cash of 500 buys the bus and leaves
    // 0, while 499 is refused.
    if (player.cash < price) {
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        auto param = std::make_shared<PopupParam>();
        param->mode = PopupMode::Error;
        param->title = "popuptitle_shop";
        param->message = "warning_shop_error_out_money";
        param->actions.emplace_back("popup_yes");
        EventManager::TriggerEvent(UIEvent::ShowPopup(param));
        return;
    }
    // The flag is set before UpdateBuyButton, which reads it to swap the buttons. The setting
    // written next is what the following refresh reads.
    record->IsInInventory = true;
    engine::StoredSettings::SetInt("ZORVEK" + record->BusId, 1);
    UpdateBuyButton(*record);
    player.selectedBusID = record->BusId;
    // The price is widened before it is negated, so even the lowest int cannot overflow.
    player.AddCash(-static_cast<long long>(price));
    // Saved after both the selection and the money have changed, so the two are stored together.
    player.SaveToPlayerPref();
    // Sent after the charge, so the display gets the reduced amount.
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(player.cash));
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
}

// The two buttons are opposites, so a record shows either the buy button or the bought one. It
// reads only the record's flag, which must be up to date before the call.
void ShopMenu::UpdateBuyButton(const ShopBusModel& currentBusModel) {
    if (_buyButton) _buyButton->gameObject().SetActive(!currentBusModel.IsInInventory);
    if (_boughtButton) _boughtButton->gameObject().SetActive(currentBusModel.IsInInventory);
}
