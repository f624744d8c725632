#include "game/garage/CustomColorWindow.hpp"

#include <algorithm>

#include "engine/ui/Button.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/CosmeticOwnership.hpp"

void CustomColorWindow::Awake() {
    engine::Ref<CustomColorWindow> self(this);
    if (submitButton) submitButton->onClick.AddListener([self] { if (self) self->SaveCustomColor(); });
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (!self) return;
            self->RevertCustomColor();
            if (self->panel) self->panel->SetActive(false);
        });
    }
}

void CustomColorWindow::ShowColorWindow(const std::string& containerID, const std::string& accessoryID) {
    if (IsOpen()) return;
    if (panel) panel->SetActive(true);
    purchaseID = accessoryID + "-" + containerID;
    originalColor = CosmeticOwnership::ShownColor(purchaseID);
    currentColor = originalColor;
}

void CustomColorWindow::SaveCustomColor() {
    Player* player = CosmeticOwnership::ThePlayer();
    if (player == nullptr) return;
    if (CosmeticOwnership::IsOwned(purchaseID)) {
        BusAccessoryData& data = *player->busAccessory;
        BusAccessoryColor* record = data.GetBusAccessoryColor(player->selectedBusID);
        if (record == nullptr) {
            data.AddBusAccessoryColor(BusAccessoryColor{player->selectedBusID, {}});
            record = data.GetBusAccessoryColor(player->selectedBusID);
        }
        if (BusAccessoryColor::CustomColor* entry = record->GetCustomColor(purchaseID)) {
            entry->color = currentColor;
        } else {
            record->customColors.push_back({purchaseID, currentColor});
        }
        player->SaveToPlayerPref();
    } else {
        EventManager::TriggerEvent(
            UIEvent::AccessoryCosmeticQueue(std::nullopt, BusAccessoryColor::CustomColor{purchaseID, currentColor}, std::nullopt));
    }
    if (panel) panel->SetActive(false);
}
