/*
 * Decides which accessory sits on each mount point of a bus and how it is coloured and lettered.
 * The SetBusAccessories without arguments looks up the player's records for busID and hands them
 * to the overload, which walks the containers in collection order and sends each to FitPurchase
 * or, when the model names nothing for it, to SetDefaultBusAccessory. The containers are collected
 * by whichever fitting runs first. The loaded event is raised after the whole walk, so its
 * listeners can look at the fitted objects of all containers.
 */
#include "game/garage/VehicleAccessoryController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/bus/Strobe.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "game/core/StringManager.hpp"

namespace {

/// The accessory id of a purchase id: its first "-" piece.
std::string AccessoryIdOf(const std::string& purchaseID) {
    // Without a separator, find gives npos and the whole string is the accessory id; with "-" as
    // separator, "12-3" gives "12".
    return purchaseID.substr(0, purchaseID.find(StringManager::PlayerAccessorySeparator));
}

// Gives null silently when there is no controller or database, and with a logged error when the
// catalogue lacks the id. The callers then return before spawning, so the container keeps what it
// had.
const Accessory* FindAccessory(const std::string& purchaseID) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->database == nullptr) return nullptr;
    const Accessory* accessory = controller->database->accessoryList.GetAccessory(AccessoryIdOf(purchaseID));
    if (accessory == nullptr) engine::Log::Error("NO ACCESSORY FOUND");
    return accessory;
}

}  // namespace

void VehicleAccessoryController::StoreAccessoryContainers() {
    for (auto* container : GetComponentsInChildren<AccessoryContainer>(false)) {
        // Only a new ID joins order_, so a repeated one keeps its first place in the filling order
        // while its map entry moves to the later container.
        if (containerByID_.find(container->ID) == containerByID_.end()) order_.push_back(container->ID);
        containerByID_[container->ID] = container;
    }
}

void VehicleAccessoryController::SetBusAccessories() {
    GameController* controller = GameController::Instance();
    BusAccessoryData* data =
        controller != nullptr && controller->player != nullptr ? controller->player->busAccessory.get() : nullptr;
    if (data == nullptr) {
        // Missing player data is no error: the overload still runs, and null records lead each
        // container to the bus's default.
        SetBusAccessories(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    SetBusAccessories(data->GetBusAccessoryModel(busID), data->GetBusAccessoryColor(busID),
                      data->GetBusAccessoryText(busID), data->GetBusStrobeColor(busID));
}

void VehicleAccessoryController::SetBusAccessories(const BusAccessoryModel* model, BusAccessoryColor* color,
                                                   BusAccessoryText* text, BusStrobeColor* strobeColor) {
    if (containerByID_.empty()) StoreAccessoryContainers();
    // An unknown bus is recognised by the empty id of the record that GetBus returns. The method
    // then stops before it touches a container, and no event is raised.
    if (Database::GetBus(busID).id.empty()) {
        GameController* controller = GameController::Instance();
        const std::string selected =
            controller != nullptr && controller->player != nullptr ? controller->player->selectedBusID : "";
        engine::Log::Error("No bus data with id:" + selected);
        return;
    }
    for (const auto& id : order_) {
        AccessoryContainer* container = containerByID_[id].get();
        if (container == nullptr) continue;
        std::string purchaseID;
        // With a null model or one without purchases the id stays empty, which selects the default
        // below.
        if (model != nullptr && !model->purchaseIDs.empty()) purchaseID = model->GetPurchaseID(container->ID);
        if (purchaseID.empty()) {
            SetDefaultBusAccessory(*container);
        } else {
            FitPurchase(*container, purchaseID, color, text, strobeColor);
        }
    }
    EventManager::TriggerEvent(GameplayEvent::OnAccessoriesLoaded(this));
}

void VehicleAccessoryController::FitPurchase(AccessoryContainer& container, const std::string& purchaseID,
                                             BusAccessoryColor* color, BusAccessoryText* text,
                                             BusStrobeColor* strobeColor) {
    const Accessory* found = FindAccessory(purchaseID);
    if (found == nullptr) return;
    // Working on a copy keeps the colour and text steps independent of the catalogue entry once
    // spawning has run.
    const Accessory accessory = *found;
    container.SpawnAccessory(accessory);
    if (accessory.customizableColor) {
        // The custom records are looked up by the whole purchase id, not by the accessory id, so
        // two purchases of the same accessory can carry different colours and texts.
        const auto* custom = color != nullptr ? color->GetCustomColor(purchaseID) : nullptr;
        container.SetColor(custom != nullptr ? custom->color : accessory.defaultColor);
    }
    if (accessory.customizableText) {
        const auto* custom = text != nullptr ? text->GetCustomText(purchaseID) : nullptr;
        if (custom != nullptr) container.SetText(custom->text, custom->color);
        else container.SetText(accessory.defaultText, accessory.defaultTextColor);
    }
    // The strobe is searched for in the object just spawned, so this step has to follow
    // SpawnAccessory. An accessory without a strobe is finished here.
    engine::GameObject* instance = container.spawnedAccessoryObject.get();
    Strobe* strobe = instance != nullptr ? instance->GetComponentInChildren<Strobe>(true) : nullptr;
    if (strobe == nullptr) return;
    const auto* custom = strobeColor != nullptr ? strobeColor->GetCustomColor(purchaseID) : nullptr;
    if (custom != nullptr) strobe->SetColor(custom->color1, custom->color2, custom->color3);
    else strobe->SetDefaultColor();
}

void VehicleAccessoryController::SetDefaultBusAccessory(AccessoryContainer& container) {
    const std::string purchaseID = Database::GetBus(busID).GetPurchaseID(container.ID);
    // The bus has no default for this mount point, so whatever an earlier fitting left there is
    // removed.
    if (purchaseID.empty()) {
        container.DestroyAccessory(container.SpawnedAccessory());
        return;
    }
    const Accessory* found = FindAccessory(purchaseID);
    if (found == nullptr) return;
    const Accessory accessory = *found;
    container.SpawnAccessory(accessory);
    if (accessory.customizableColor) container.SetColor(accessory.defaultColor);
    if (accessory.customizableText) container.SetText(accessory.defaultText, accessory.defaultTextColor);
}

void VehicleAccessoryController::SetDefaultBusAccessories() {
    // This may be the first fitting of all, so it collects the containers itself. An empty map
    // counts as not yet collected, so a bus without mount points is searched again on each call.
    if (containerByID_.empty()) StoreAccessoryContainers();
    for (const auto& id : order_) {
        if (AccessoryContainer* container = containerByID_[id].get()) SetDefaultBusAccessory(*container);
    }
}
