// The strobe-colour window of the garage: the up to three colours of a fitted strobe, saved when owned, else queued.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class Button;
}
class InteractableStrobeColorPin;
class Strobe;

/// One colour slot of the window: its button, the mark of the chosen slot and its picker panel.
struct StrobeColorUI {
    engine::Ref<engine::Button> slotButton;
    engine::Ref<engine::GameObject> selectedIndicator;
    engine::Ref<engine::GameObject> colorPicker;
};

/// Opened by a tap on a strobe-colour pin (UIEvent::StrobeColorPin). Only the slots whose colour
/// channel the strobe's animation uses can be chosen; a colour shows on the strobe at once. Closing
/// restores the three colours the window opened with.
class CustomStrobeColorWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;
    std::array<StrobeColorUI, 3> strobeColorUI;
    /// The colour each slot shows.
    std::array<engine::Ref<engine::GameObject>, 3> colorIndicator;
    engine::Ref<InteractableStrobeColorPin> selectedPin;
    engine::Ref<Strobe> strobe;
    std::array<engine::Color, 3> originalColor{};
    std::string purchaseID;

    void Awake() override;
    void OnDestroy() override;
    void ShowColorWindow(const UIEvent::StrobeColorPin& e);
    void SetupWindow(InteractableStrobeColorPin* pin);
    void SetButtonActive(int index, bool value);
    void SlotButtonClicked(int index);
    /// The picker of slot `slot` (0 to 2): that colour of the strobe, the other two kept.
    void ApplyColor(int slot, engine::Color color);
    void RevertCustomColor();
    void SaveCustomColor();
    void SetColorPinActive();
    bool IsOpen() const { return panel && panel->activeSelf(); }
    /// The slot whose picker shows, -1 when none can be chosen.
    int SelectedSlot() const { return selectedSlot_; }
    bool SlotEnabled(int index) const;

private:
    std::array<engine::Color, 3> Colors() const;
    int selectedSlot_ = -1;
};
