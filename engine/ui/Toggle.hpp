// A check box or radio button: on or off, optionally one of a group.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class ToggleGroup;

/// onValueChanged runs only on a real change. In a group, turning a toggle on first turns the group's
/// other toggles off (each of their listeners runs with false), then runs its own listeners with true;
/// a group that does not allow switching off keeps its last toggle on.
class Toggle : public Selectable {
public:
    Toggle() = default;
    /// Copies the authored state and group; listeners are not copied.
    Toggle(const Toggle&) = default;

    ActionEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    /// The group may be set directly; the group learns of the toggle when it is enabled or changed, and
    /// finds the toggles below its own object by itself.
    Ref<ToggleGroup> group;
    /// Sets the group and registers with it at once.
    void SetGroup(ToggleGroup* newGroup);

    /// A player's tap: flips the value when the toggle can be operated. Returns whether it was taken.
    bool Click();

    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool notify);

    bool isOn_ = false;
};

}  // namespace engine
