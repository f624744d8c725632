#include "game/garage/CosmeticOwnership.hpp"

#include <algorithm>

#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"

namespace {
const Accessory* AccessoryOf(const std::string& purchaseID) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->database == nullptr) return nullptr;
    return controller->database->accessoryList.GetAccessory(purchaseID.substr(0, purchaseID.find('-')));
}
}  // namespace

Player* CosmeticOwnership::ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}

bool CosmeticOwnership::IsOwned(const std::string& purchaseID) {
    Player* player = ThePlayer();
    if (player == nullptr || !player->busAccessory) return false;
    const BusAccessoryModel* model = player->busAccessory->GetBusAccessoryModel(player->selectedBusID);
    return model && std::find(model->purchaseIDs.begin(), model->purchaseIDs.end(), purchaseID) != model->purchaseIDs.end();
}

engine::Color CosmeticOwnership::ShownColor(const std::string& purchaseID) {
    Player* player = ThePlayer();
    if (IsOwned(purchaseID)) {
        if (BusAccessoryColor* record = player->busAccessory->GetBusAccessoryColor(player->selectedBusID)) {
            if (const auto* entry = record->GetCustomColor(purchaseID)) return entry->color;
        }
    }
    const Accessory* accessory = AccessoryOf(purchaseID);
    return accessory ? accessory->defaultColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

std::pair<std::string, engine::Color> CosmeticOwnership::ShownText(const std::string& purchaseID) {
    Player* player = ThePlayer();
    if (IsOwned(purchaseID)) {
        if (BusAccessoryText* record = player->busAccessory->GetBusAccessoryText(player->selectedBusID)) {
            if (const auto* entry = record->GetCustomText(purchaseID)) return {entry->text, entry->color};
        }
    }
    const Accessory* accessory = AccessoryOf(purchaseID);
    if (accessory == nullptr) return {"", engine::Color{1.0f, 1.0f, 1.0f, 1.0f}};
    return {accessory->defaultText, accessory->defaultTextColor};
}
