// The touch-input rig: virtual axes, touch buttons, steering wheels, tilt and named switch states.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputSource.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/input/TouchSteeringWheel.hpp"

namespace engine {

/// One set of touch controls. At most one rig is active at a time (the one the interface shows); while
/// one is active, Input reads its axes and its buttons' keys together with the platform's own.
/// References to the rig's axes and controls stay valid as long as the rig lives; a rig removes itself
/// from being active when it is destroyed.
class InputRig {
public:
    /// A rig with the axes "Horizontal", "Vertical", "Fire2", "Fire3", "Mouse X", "Mouse Y" and
    /// "Mouse ScrollWheel", no controls and no switch states.
    InputRig();
    InputRig(const InputRig& other);
    InputRig& operator=(const InputRig& other);
    ~InputRig();

    /// The axis of that name, added when missing.
    AxisConfig& AddAxis(std::string_view name);
    /// The axis of that name, or nullptr.
    AxisConfig* GetAxisConfig(std::string_view name);
    /// As above, looked up through a cached id first: `cachedId` is updated to the axis's id, or -1.
    AxisConfig* GetAxisConfig(std::string_view name, int& cachedId);

    TouchButton& AddButton(std::string name, KeyCode emulatedKey);
    TouchButton* FindButton(std::string_view name);
    TouchSteeringWheel& AddSteeringWheel(std::string name);
    TouchSteeringWheel* FindSteeringWheel(std::string_view name);
    TiltInput& tilt() { return tilt_; }

    /// Named switch states; an unknown name reads off.
    void SetSwitchState(std::string_view name, bool on);
    bool GetSwitchState(std::string_view name) const;

    /// Samples the controls for a new frame: moves the wheels, reads the tilt, feeds the axes and
    /// collects the keys the pressed buttons hold.
    void Update(float deltaTime, float tiltDegrees);
    /// Keys held by this rig's buttons in the current frame.
    const KeySet& heldKeys() const { return heldKeys_; }
    /// The reading of the rig's axis `name` with the platform's value of it, or none when the rig lacks it.
    std::optional<float> ReadAxis(std::string_view name, float platformValue) const;

    /// Makes a rig the active one (nullptr: none). The rig must outlive its activity or deactivate first.
    static void SetActive(InputRig* rig);
    static InputRig* active();

private:
    bool Counts(const std::string& enableSwitch) const;
    void Feed(const std::string& axis, float value);

    std::deque<AxisConfig> axes_;
    std::deque<TouchButton> buttons_;
    std::deque<TouchSteeringWheel> wheels_;
    TiltInput tilt_;
    std::map<std::string, bool, std::less<>> switches_;
    KeySet heldKeys_;
};

}  // namespace engine
