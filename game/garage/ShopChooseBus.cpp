/*
 * Filters the shop's records to the buses that can be shown and steps through them in a ring. Each
 * change of bus goes through ChangeBus, which updates the preview, then the price, then tells the
 * subscriber. The selected index survives a new list, and the kept records are pointers into the
 * caller's vector.
 */
#include "game/garage/ShopChooseBus.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/GarageMoney.hpp"
#include "game/garage/LoadBusModel.hpp"

void ShopChooseBus::Awake() {
    if (!_BusGarage) {
        // Only fills a missing reference; a garage assigned beforehand is kept.
        if (TitleScreenController* title = TitleScreenController::Instance(); title && title->LoadBus) {
            _BusGarage = title->LoadBus.get();
        }
    }
}

void ShopChooseBus::OnEnable() {
    if (_BusGarage) _LastBusId = _BusGarage->CurrentActiveBusId();
}

void ShopChooseBus::SetBuses(std::vector<ShopBusModel>& busList) {
    std::vector<ShopBusModel*> kept;
    for (ShopBusModel& record : busList) {
        if (engine::Resources::LoadTemplate("PreviewBus/" + record.BusId) != nullptr &&
            engine::Resources::LoadTemplate("Bus/" + record.BusId) != nullptr) {
            // Points into busList, so that vector must stay alive and must not reallocate while
            // the chooser holds the list. In return, edits to a record are seen here without
            // another call.
            kept.push_back(&record);
        }
    }
    _ShopBusList = std::move(kept);
    // With one bus or none there is nothing to step to, so the buttons are hidden.
    SetChooseButton(_ShopBusList.size() > 1);
    // Shows the index from last time again and reports it through OnBusChanged.
    ChangeBus(_SelectedBusIndex);
}

void ShopChooseBus::SetChooseButton(bool enable) {
    for (auto& button : _ChooseBusButtons) {
        if (button) button->SetActive(enable);
    }
}

void ShopChooseBus::ChangeBus(int busIndex) {
    ShowBus(busIndex);
    // The price is taken from _SelectedBusIndex, not from busIndex, so callers set the selection
    // before calling ChangeBus.
    UpdatePriceUI();
    if (OnBusChanged && busIndex >= 0 && busIndex < static_cast<int>(_ShopBusList.size())) {
        OnBusChanged(*_ShopBusList[static_cast<std::size_t>(busIndex)]);
    }
}

void ShopChooseBus::Up() {
    const int count = static_cast<int>(_ShopBusList.size());
    if (count == 0) return;
    // Wraps at the end: with 3 buses, index 1 goes to 2, and 2 goes to 0.
    _SelectedBusIndex = _SelectedBusIndex + 1 >= count ? 0 : _SelectedBusIndex + 1;
    ChangeBus(_SelectedBusIndex);
}

void ShopChooseBus::Down() {
    const int count = static_cast<int>(_ShopBusList.size());
    if (count == 0) return;
    // Wraps at the start: with 3 buses, index 0 goes to 2.
    _SelectedBusIndex = _SelectedBusIndex - 1 < 0 ? count - 1 : _SelectedBusIndex - 1;
    ChangeBus(_SelectedBusIndex);
}

void ShopChooseBus::ShowBus(int busIndex) {
    // Also covers an empty list, where even index 0 is out of range and the preview stays as it
    // was.
    if (busIndex < 0 || busIndex >= static_cast<int>(_ShopBusList.size())) return;
    const std::string id = _ShopBusList[static_cast<std::size_t>(busIndex)]->BusId;
    const Bus bus = Database::GetBus(id);
    if (_BusIdText) {
        // A bus without a model text hides the label rather than showing it empty.
        _BusIdText->gameObject().SetActive(!bus.model.empty());
        _BusIdText->SetText(bus.model);
    }
    EventManager::TriggerEvent(UIEvent::ShowLoading("", LoadingMode::PlainTransparent, true, {}));
    if (_BusGarage) {
        _BusGarage->ShowBus(id, [] { EventManager::TriggerEvent(UIEvent::ShowLoading(false)); }, true);
    }
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
}

void ShopChooseBus::UpdatePriceUI() {
    if (_BusPrice) _BusPrice->SetText(GarageMoney::ShopText(GetCurrentBusPrice()));
}

ShopBusModel* ShopChooseBus::GetCurrentBusModel() {
    // Fails for an empty list as well, so callers must handle null.
    if (_SelectedBusIndex >= 0 && _SelectedBusIndex < static_cast<int>(_ShopBusList.size())) {
        return _ShopBusList[static_cast<std::size_t>(_SelectedBusIndex)];
    }
    engine::Log::Error("Out of index");
    return nullptr;
}

int ShopChooseBus::GetCurrentBusPrice() {
    ShopBusModel* record = GetCurrentBusModel();
    // No shown bus gives price 0, which UpdatePriceUI then formats like a real price.
    return record ? record->VirtualCurrencyPrices : 0;
}
