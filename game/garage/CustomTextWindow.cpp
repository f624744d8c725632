#include "game/garage/CustomTextWindow.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/BadWordChecker.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/CosmeticOwnership.hpp"

void CustomTextWindow::Awake() {
    engine::Ref<CustomTextWindow> self(this);
    if (submitButton) submitButton->onClick.AddListener([self] { if (self) self->SaveCustomText(); });
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (!self) return;
            self->RevertCustomText();
            if (self->panel) self->panel->SetActive(false);
        });
    }
}

void CustomTextWindow::ShowTextWindow(const std::string& containerID, const std::string& accessoryID) {
    if (IsOpen()) return;
    if (panel) panel->SetActive(true);
    purchaseID = accessoryID + "-" + containerID;
    const auto shown = CosmeticOwnership::ShownText(purchaseID);
    originalText = shown.first;
    originalColor = shown.second;
    currentText = originalText;
    currentColor = originalColor;
}

void CustomTextWindow::RevertCustomText() {
    currentText = originalText;
    currentColor = originalColor;
}

void CustomTextWindow::SaveCustomText() {
    Player* player = CosmeticOwnership::ThePlayer();
    if (player == nullptr || BadWordChecker::CheckBad(currentText)) return;
    if (CosmeticOwnership::IsOwned(purchaseID)) {
        BusAccessoryData& data = *player->busAccessory;
        BusAccessoryText* record = data.GetBusAccessoryText(player->selectedBusID);
        if (record == nullptr) {
            data.AddBusAccessoryText(BusAccessoryText{player->selectedBusID, {}});
            record = data.GetBusAccessoryText(player->selectedBusID);
        }
        if (BusAccessoryText::CustomText* entry = record->GetCustomText(purchaseID)) {
            entry->text = currentText;
            entry->color = currentColor;
        } else {
            record->customTexts.push_back({purchaseID, currentText, currentColor});
        }
        player->SaveToPlayerPref();
    } else {
        EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(
            BusAccessoryText::CustomText{purchaseID, currentText, currentColor}, std::nullopt, std::nullopt));
    }
    if (panel) panel->SetActive(false);
}
