/*
 * Lets the player tint the accessory at one mount point and then keep or drop the tint. A ColorPin
 * event opens the panel, and SetupWindow notes the pin, the purchase id and the colour to return
 * to. ApplyColor writes straight to the container, which therefore holds the colour being edited;
 * SaveCustomColor reads it back from there, and a close event while the panel shows restores
 * originalColor.
 */
#include "game/garage/CustomColorWindow.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Player.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/ColourWindowButtons.hpp"
#include "game/garage/CosmeticOwnership.hpp"
#include "game/garage/InteractableEditPins.hpp"

void CustomColorWindow::Awake() {
    WireColourWindowButtons(*this);
    EventManager::AddListener<UIEvent::ColorPin>(this, &CustomColorWindow::ShowColorWindow);
}

void CustomColorWindow::OnDestroy() {
    if (submitButton) submitButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    EventManager::RemoveListener<UIEvent::ColorPin>(this, &CustomColorWindow::ShowColorWindow);
}

AccessoryContainer* CustomColorWindow::Container() const {
    return selectedPin && selectedPin->container ? selectedPin->container.get() : nullptr;
}

void CustomColorWindow::ShowColorWindow(const UIEvent::ColorPin& e) {
    // A second open event is ignored, since running SetupWindow again would take the previewed
    // colour as originalColor. SaveCustomColor hides the panel itself, so a close event after it
    // does not undo the saved colour.
    if (e.open && !IsOpen()) {
        if (panel) panel->SetActive(true);
        SetupWindow(e.pinColor);
    } else if (!e.open && IsOpen()) {
        if (panel) panel->SetActive(false);
        RevertCustomColor();
    }
}

void CustomColorWindow::SetupWindow(InteractableColorPin* pin) {
    selectedPin = pin;
    AccessoryContainer* container = Container();
    const Accessory* fitted = container ? container->SpawnedAccessory() : nullptr;
    // Accessory "a1" in container "roof" gives "a1-roof", so ownership and colour are kept per
    // mount point. With nothing fitted the id is empty, and SaveCustomColor then stores nothing.
    purchaseID = fitted && container ? fitted->id + "-" + container->ID : std::string();
    originalColor = container ? container->spawnAccessoryMaterialColor : engine::Color{};
}

void CustomColorWindow::ApplyColor(engine::Color color) {
    if (AccessoryContainer* container = Container()) container->SetColor(color);
}

void CustomColorWindow::RevertCustomColor() { ApplyColor(originalColor); }

void CustomColorWindow::SaveCustomColor() {
    Player* player = CosmeticOwnership::ThePlayer();
    AccessoryContainer* container = Container();
    if (player == nullptr || container == nullptr || purchaseID.empty()) return;
    const engine::Color color = container->spawnAccessoryMaterialColor;
    if (CosmeticOwnership::IsOwned(purchaseID)) {
        BusAccessoryData& data = *player->busAccessory;
        BusAccessoryColor* record = data.GetBusAccessoryColor(player->selectedBusID);
        // A bus without a record first gets an empty one. The lookup is then repeated, so that
        // record points at the stored entry and not at the temporary passed in.
        if (record == nullptr) {
            data.AddBusAccessoryColor(BusAccessoryColor{player->selectedBusID, {}});
            record = data.GetBusAccessoryColor(player->selectedBusID);
        }
        if (BusAccessoryColor::CustomColor* entry = record->GetCustomColor(purchaseID)) {
            entry->color = color;
        } else {
            record->customColors.push_back({purchaseID, color});
        }
        player->SaveToPlayerPref();
    } else {
        EventManager::TriggerEvent(
            UIEvent::AccessoryCosmeticQueue(std::nullopt, BusAccessoryColor::CustomColor{purchaseID, color}, std::nullopt));
    }
    if (panel) panel->SetActive(false);
}

void CustomColorWindow::SetColorPinActive() {
    if (selectedPin) selectedPin->SetPinActive(true);
}
