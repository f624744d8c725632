#include "game/garage/LoadBusModel.hpp"

#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"

void LoadBusModel::ReloadCurrentSelectedBus() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->player == nullptr || controller->database == nullptr) {
        return;
    }
    Player& player = *controller->player;
    if (player.selectedBusID.empty()) {
        return;
    }
    const auto& buses = controller->database->buses;
    if (Database::GetBus(player.selectedBusID).id.empty() && !buses.empty()) {
        player.selectedBusID = buses.front().id;
    }
}
