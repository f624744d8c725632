/*
 * Changes a toggle's state and keeps its group in step. The setters and Click go through Set,
 * which stores the new state before it consults the group and runs its own listeners last.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/ToggleGroup.hpp"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    const bool previous = isOn_;
    isOn_ = value;
    if (ToggleGroup* owner = group.get()) {
        owner->RegisterToggle(*this);
        // A group that may not be empty keeps its last toggle on; the group's own switch-offs pass.
        const bool keepOn = !isOn_ && !owner->switchingOff_ && !owner->allowSwitchOff && !owner->AnyTogglesOn();
        // isOn_ is already false during a switch-off, so AnyTogglesOn counts only the others. With
        // A on and B off, switching A off finds none on and A goes back to true.
        if (isOn_ || keepOn) {
            isOn_ = true;
            owner->NotifyToggleOn(*this, notify);
        }
    }
    // A refused switch-off ends equal to previous, so no listener hears of it.
    if (notify && previous != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    ToggleGroup* old = group.get();
    if (old && old != newGroup) old->UnregisterToggle(*this);
    group = newGroup;
    if (!newGroup) return;
    newGroup->RegisterToggle(*this);
    if (isOn_) newGroup->NotifyToggleOn(*this);
}

bool Toggle::Click() {
    if (!CanBeOperated()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnEnable() {
    if (ToggleGroup* owner = group.get()) owner->RegisterToggle(*this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* owner = group.get()) owner->UnregisterToggle(*this);
}

}  // namespace engine
