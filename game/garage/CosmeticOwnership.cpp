/*
 * Answers ownership from the player's saved accessory record for the selected bus, giving false
 * when the controller, player, record or bus model is missing.
 */
#include "game/garage/CosmeticOwnership.hpp"

#include <algorithm>

#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"

Player* CosmeticOwnership::ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}

// Lines still in the cart do not count, as checkout is what records them.
bool CosmeticOwnership::IsOwned(const std::string& purchaseID) {
    Player* player = ThePlayer();
    if (player == nullptr || !player->busAccessory) return false;
    const BusAccessoryModel* model = player->busAccessory->GetBusAccessoryModel(player->selectedBusID);
    return model && std::find(model->purchaseIDs.begin(), model->purchaseIDs.end(), purchaseID) != model->purchaseIDs.end();
}
