/*
 * Edits the text and text colour of a fitted accessory, using its text mesh as the working copy. A
 * TextPin event opens the panel and SetupWindow keeps the mesh with its current text and colour;
 * ApplyText and ApplyColor then change the mesh directly. Saving reads the mesh back, checks the
 * words and updates the player's record or queues the entry. Closing, by button or by event,
 * writes the kept values back.
 */
#include "game/garage/CustomTextWindow.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/core/BadWordChecker.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Player.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/CosmeticOwnership.hpp"
#include "game/garage/InteractableEditPins.hpp"

void CustomTextWindow::Awake() {
    engine::Ref<CustomTextWindow> self(this);
    if (submitButton) {
        submitButton->onClick.AddListener([self] { if (self) self->SaveCustomText(); });
        submitButton->onClick.AddListener([self] { if (self) self->SetColorPinActive(); });
    }
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (!self) return;
            // The close button reverts and hides the panel itself. A close event that arrives
            // afterwards finds the window shut, so the revert is not repeated.
            self->RevertCustomText();
            if (self->panel) self->panel->SetActive(false);
        });
        closeButton->onClick.AddListener([self] { if (self) self->SetColorPinActive(); });
    }
    EventManager::AddListener<UIEvent::TextPin>(this, &CustomTextWindow::ShowTextWindow);
}

void CustomTextWindow::OnDestroy() {
    if (submitButton) submitButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    EventManager::RemoveListener<UIEvent::TextPin>(this, &CustomTextWindow::ShowTextWindow);
}

void CustomTextWindow::ShowTextWindow(const UIEvent::TextPin& e) {
    // Events that match the current state do nothing. In particular, a second open event cannot
    // replace originalText with text the player is still typing.
    if (e.open && !IsOpen()) {
        if (panel) panel->SetActive(true);
        SetupWindow(e.pinText);
    } else if (!e.open && IsOpen()) {
        if (panel) panel->SetActive(false);
        RevertCustomText();
    }
}

void CustomTextWindow::SetupWindow(InteractableTextPin* pin) {
    selectedPin = pin;
    AccessoryContainer* container = pin && pin->container ? pin->container.get() : nullptr;
    const Accessory* fitted = container ? container->SpawnedAccessory() : nullptr;
    purchaseID = fitted ? fitted->id + "-" + container->ID : std::string();
    // Without a container the Ref is emptied, so a mesh from an earlier pin is not edited by
    // mistake. The kept text and colour may then be old, but RevertCustomText does not use them
    // without a mesh.
    accessoryTextMesh = container ? container->spawnedAccessoryTextMesh : engine::Ref<engine::TextMesh>();
    if (accessoryTextMesh) {
        originalText = accessoryTextMesh->text();
        originalColor = accessoryTextMesh->color();
    }
}

void CustomTextWindow::ApplyText(const std::string& text) {
    if (accessoryTextMesh) accessoryTextMesh->SetText(text);
}

void CustomTextWindow::ApplyColor(engine::Color color) {
    if (accessoryTextMesh) accessoryTextMesh->SetColor(color);
}

void CustomTextWindow::RevertCustomText() {
    if (!accessoryTextMesh) return;
    accessoryTextMesh->SetText(originalText);
    accessoryTextMesh->SetColor(originalColor);
}

void CustomTextWindow::SaveCustomText() {
    Player* player = CosmeticOwnership::ThePlayer();
    if (player == nullptr || !accessoryTextMesh || purchaseID.empty()) return;
    const std::string text = accessoryTextMesh->text();
    const engine::Color color = accessoryTextMesh->color();
    // The word check runs on saving, not in ApplyText, so refused text can still show in the
    // preview. Returning here stores and queues nothing and leaves the panel open, so the text can
    // be changed.
    if (BadWordChecker::CheckBad(text)) return;
    if (CosmeticOwnership::IsOwned(purchaseID)) {
        BusAccessoryData& data = *player->busAccessory;
        BusAccessoryText* record = data.GetBusAccessoryText(player->selectedBusID);
        // The first text for a bus creates its record, which is then looked up again so that the
        // entry is added to the stored record.
        if (record == nullptr) {
            data.AddBusAccessoryText(BusAccessoryText{player->selectedBusID, {}});
            record = data.GetBusAccessoryText(player->selectedBusID);
        }
        // There is one entry per purchase id: saving "a1-roof" twice overwrites the text and
        // colour and does not add a second entry.
        if (BusAccessoryText::CustomText* entry = record->GetCustomText(purchaseID)) {
            entry->text = text;
            entry->color = color;
        } else {
            record->customTexts.push_back({purchaseID, text, color});
        }
        player->SaveToPlayerPref();
    } else {
        // Text goes in the first of the three optional arguments; the accessory colour and strobe
        // colour windows fill the second and third.
        EventManager::TriggerEvent(
            UIEvent::AccessoryCosmeticQueue(BusAccessoryText::CustomText{purchaseID, text, color}, std::nullopt, std::nullopt));
    }
    if (panel) panel->SetActive(false);
}

// No method here clears selectedPin on closing, so this still reaches the right pin when it runs
// after the save or close listener.
void CustomTextWindow::SetColorPinActive() {
    if (selectedPin) selectedPin->SetPinActive(true);
}
