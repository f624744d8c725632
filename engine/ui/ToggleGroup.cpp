/*
 * Keeps the list of toggles that name this group and switches them off together. Queries and bulk
 * changes go through Members, which refreshes the list and returns a separate vector, so a
 * listener that registers a toggle does not disturb a running loop. Toggle::Set reads
 * switchingOff_ and would otherwise turn the last toggle back on.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const bool known = std::any_of(toggles_.begin(), toggles_.end(), [&toggle](const Ref<Toggle>& t) { return t == &toggle; });
    if (!known) toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Members() const {
    // Toggles authored below the group may name it without ever having been enabled or changed.
    for (Toggle* t : gameObject().GetComponentsInChildren<Toggle>(true)) {
        // Registering skips known toggles, so repeated scans keep the order and add no duplicates.
        if (t->group.get() == this) const_cast<ToggleGroup*>(this)->RegisterToggle(*t);
    }
    // Assigning `group` directly does not unregister from the old group, so toggles that moved
    // away are dropped here, along with destroyed ones.
    std::erase_if(toggles_, [this](const Ref<Toggle>& t) { return !t || t->group.get() != this; });
    std::vector<Toggle*> members;
    members.reserve(toggles_.size());
    for (const Ref<Toggle>& t : toggles_) members.push_back(t.get());
    return members;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // A listener may start another switch-off while this one runs. Restoring the earlier value,
    // not false, keeps the flag set for the outer loop.
    const bool wasSwitchingOff = switchingOff_;
    switchingOff_ = true;
    for (Toggle* other : Members()) {
        if (other == &toggle || !other->isOn()) continue;
        if (sendCallback) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
    switchingOff_ = wasSwitchingOff;
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto members = Members();
    return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Members()) {
        if (t->isOn()) on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool wasSwitchingOff = switchingOff_;
    switchingOff_ = true;
    for (Toggle* t : Members()) {
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    switchingOff_ = wasSwitchingOff;
}

void ToggleGroup::Start() {
    const auto members = Members();
    if (members.empty()) return;
    if (!allowSwitchOff && !AnyTogglesOn()) members.front()->SetIsOn(true);
    const auto on = ActiveToggles();
    // Index 0 stays on: with A and C on among A, B, C, only C is switched off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
