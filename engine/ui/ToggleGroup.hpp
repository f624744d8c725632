// Makes a set of toggles behave as radio buttons: at most one on.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Toggle;

/// Members are the toggles whose `group` names this group. Without allowSwitchOff, the group starts
/// (when it starts) with one toggle on: the first member turned on if none is.
class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    /// Copies allowSwitchOff; the copy finds its members again (cloned toggles point at the copy).
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(const Toggle& toggle);
    /// Turns every member except `toggle` off, each notifying when sendCallback.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    /// The members that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    /// Turns every member off, even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override;

private:
    friend class Toggle;
    /// Live members, in registration order, after picking up the toggles under this group's object.
    std::vector<Toggle*> Members() const;

    mutable std::vector<Ref<Toggle>> toggles_;
    /// Set while the group turns its members off, so that those switch-offs are not refused.
    bool switchingOff_ = false;
};

}  // namespace engine
