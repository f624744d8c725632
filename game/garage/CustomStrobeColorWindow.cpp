/*
 * Edits the three colours of a fitted strobe, one slot at a time, with the strobe itself holding
 * the working values. SetupWindow finds the strobe behind the pin, keeps its colours for a revert,
 * enables the slots it supports and selects the first of them. ApplyColor changes one colour
 * through Colors and SetColor, and SaveCustomColor reads all three back to store or queue them.
 * Slot numbers run from 0 to 2 and index strobeColorUI, colorIndicator and the colour arrays
 * alike.
 */
#include "game/garage/CustomStrobeColorWindow.hpp"

#include "engine/ui/Button.hpp"
#include "game/bus/Strobe.hpp"
#include "game/bus/StrobeSystem.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Player.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/ColourWindowButtons.hpp"
#include "game/garage/CosmeticOwnership.hpp"
#include "game/garage/InteractableEditPins.hpp"

void CustomStrobeColorWindow::Awake() {
    WireColourWindowButtons(*this);
    engine::Ref<CustomStrobeColorWindow> self(this);
    for (int i = 0; i < 3; ++i) {
        if (auto& button = strobeColorUI[static_cast<std::size_t>(i)].slotButton) {
            // The index is captured by value, so each button keeps its own slot number after the
            // loop ends. The Ref is tested on each click in case the window is gone by then.
            button->onClick.AddListener([self, i] { if (self) self->SlotButtonClicked(i); });
        }
    }
    EventManager::AddListener<UIEvent::StrobeColorPin>(this, &CustomStrobeColorWindow::ShowColorWindow);
}

void CustomStrobeColorWindow::OnDestroy() {
    if (submitButton) submitButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    EventManager::RemoveListener<UIEvent::StrobeColorPin>(this, &CustomStrobeColorWindow::ShowColorWindow);
}

void CustomStrobeColorWindow::ShowColorWindow(const UIEvent::StrobeColorPin& e) {
    // Opening is ignored while the panel shows; otherwise SetupWindow would record previewed
    // colours as the ones to restore. After a save the panel is already hidden, so a later close
    // event reverts nothing.
    if (e.open && !IsOpen()) {
        if (panel) panel->SetActive(true);
        SetupWindow(e.pinStrobeColor);
    } else if (!e.open && IsOpen()) {
        if (panel) panel->SetActive(false);
        RevertCustomColor();
    }
}

// Reads the live colours from the strobe's group, so the result includes changes not yet saved.
// Without a strobe or a group it falls back to originalColor.
std::array<engine::Color, 3> CustomStrobeColorWindow::Colors() const {
    const StrobeSystem::Group* group = strobe ? strobe->GetGroup() : nullptr;
    if (group == nullptr) return originalColor;
    return {group->color1, group->color2, group->color3};
}

void CustomStrobeColorWindow::SetupWindow(InteractableStrobeColorPin* pin) {
    selectedPin = pin;
    AccessoryContainer* container = pin && pin->container ? pin->container.get() : nullptr;
    const Accessory* fitted = container ? container->SpawnedAccessory() : nullptr;
    purchaseID = fitted ? fitted->id + "-" + container->ID : std::string();
    engine::GameObject* instance = container ? container->spawnedAccessoryObject.get() : nullptr;
    strobe = instance ? instance->GetComponentInChildren<Strobe>(true) : nullptr;
    // Colors reads through strobe, so this has to come after strobe is set for the new pin and
    // before any ApplyColor call changes the colours.
    originalColor = Colors();
    bool support[3] = {false, false, false};
    // The callback writes into the local array by reference, and the loops below read it at once,
    // so this depends on SupportColors calling it before returning.
    if (strobe) strobe->SupportColors([&support](bool a, bool b, bool c) { support[0] = a, support[1] = b, support[2] = c; });
    for (int i = 0; i < 3; ++i) SetButtonActive(i, support[i]);
    selectedSlot_ = -1;
    // The lowest supported slot is selected: with support for slots 1 and 2 only, slot 1 is chosen
    // and its picker shown.
    for (int i = 0; i < 3; ++i) {
        if (support[i]) {
            SlotButtonClicked(i);
            break;
        }
    }
    // With no supported slot SlotButtonClicked never ran, so marks and pickers still showing from
    // an earlier strobe are hidden here.
    if (selectedSlot_ < 0) {
        for (auto& slot : strobeColorUI) {
            if (slot.selectedIndicator) slot.selectedIndicator->SetActive(false);
            if (slot.colorPicker) slot.colorPicker->SetActive(false);
        }
    }
}

// The index is not range-checked, unlike in SetButtonActive, so callers must pass 0 to 2. The
// answer comes from the button's interactable flag, which SetButtonActive sets.
bool CustomStrobeColorWindow::SlotEnabled(int index) const {
    const auto& button = strobeColorUI[static_cast<std::size_t>(index)].slotButton;
    return button && button->interactable;
}

void CustomStrobeColorWindow::SetButtonActive(int index, bool value) {
    if (index < 0 || index > 2) return;
    if (auto& button = strobeColorUI[static_cast<std::size_t>(index)].slotButton) button->interactable = value;
    if (auto& indicator = colorIndicator[static_cast<std::size_t>(index)]) indicator->SetActive(value);
}

// Goes through all three slots, not just the old and new one, so that one picker at most is left
// showing whatever the state was before.
void CustomStrobeColorWindow::SlotButtonClicked(int index) {
    for (int i = 0; i < 3; ++i) {
        StrobeColorUI& slot = strobeColorUI[static_cast<std::size_t>(i)];
        if (slot.selectedIndicator) slot.selectedIndicator->SetActive(i == index);
        if (slot.colorPicker) slot.colorPicker->SetActive(i == index);
    }
    selectedSlot_ = index;
}

void CustomStrobeColorWindow::ApplyColor(int slot, engine::Color color) {
    if (!strobe || slot < 0 || slot > 2) return;
    // SetColor takes all three colours together, so the current ones are read first and only one
    // is replaced: setting slot 1 of (A, B, C) to X sends (A, X, C).
    auto colors = Colors();
    colors[static_cast<std::size_t>(slot)] = color;
    strobe->SetColor(colors[0], colors[1], colors[2]);
}

void CustomStrobeColorWindow::RevertCustomColor() {
    if (strobe) strobe->SetColor(originalColor[0], originalColor[1], originalColor[2]);
}

void CustomStrobeColorWindow::SaveCustomColor() {
    Player* player = CosmeticOwnership::ThePlayer();
    if (player == nullptr || !strobe || purchaseID.empty()) return;
    const auto colors = Colors();
    // The entry is built before the ownership test, so the saved record and the queued item carry
    // the same three colours.
    const BusStrobeColor::CustomColor entry{purchaseID, colors[0], colors[1], colors[2]};
    if (CosmeticOwnership::IsOwned(purchaseID)) {
        BusAccessoryData& data = *player->busAccessory;
        BusStrobeColor* record = data.GetBusStrobeColor(player->selectedBusID);
        if (record == nullptr) {
            data.AddBusStrobeColor(BusStrobeColor{player->selectedBusID, {}});
            // The pointer is fetched again after the insert because the code below must change the
            // record held in the player's data.
            record = data.GetBusStrobeColor(player->selectedBusID);
        }
        if (BusStrobeColor::CustomColor* saved = record->GetCustomColor(purchaseID)) {
            *saved = entry;
        } else {
            record->customColors.push_back(entry);
        }
        player->SaveToPlayerPref();
    } else {
        EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(std::nullopt, std::nullopt, entry));
    }
    if (panel) panel->SetActive(false);
}

void CustomStrobeColorWindow::SetColorPinActive() {
    if (selectedPin) selectedPin->SetPinActive(true);
}
