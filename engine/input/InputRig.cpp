/*
 * Gathers touch buttons, steering wheels and tilt into per-axis sums and a set of held keys, once
 * per Update. ReadAxis later blends an axis's sum with the platform's reading, so its result
 * depends on the last Update. Named switches decide which controls contribute. The active rig is a
 * plain pointer shared by all rigs and owns nothing.
 */
#include "engine/input/InputRig.hpp"

#include "engine/math/Mathf.hpp"

namespace engine {
namespace {

InputRig*& ActiveRig() {
    static InputRig* rig = nullptr;
    return rig;
}

template <class T>
T* FindNamed(std::deque<T>& items, std::string_view name) {
    for (T& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

}  // namespace

InputRig::InputRig() {
    for (const char* name : {"Horizontal", "Vertical", "Fire2", "Fire3", "Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
        AddAxis(name);
    }
}

// A copy is a new rig: it is not active even when the original is.
InputRig::InputRig(const InputRig& other) = default;
// Assignment copies the contents only; whether the target rig is active does not change.
InputRig& InputRig::operator=(const InputRig& other) = default;

InputRig::~InputRig() {
    // Destroying a rig that is not active, such as a temporary copy, must leave the active one in
    // place.
    if (ActiveRig() == this) ActiveRig() = nullptr;
}

AxisConfig& InputRig::AddAxis(std::string_view name) {
    if (AxisConfig* existing = GetAxisConfig(name)) return *existing;
    // Appending to a deque leaves references to its elements valid, so callers may hold on to the
    // returned axis while others are added.
    axes_.push_back(AxisConfig{std::string(name)});
    return axes_.back();
}

AxisConfig* InputRig::GetAxisConfig(std::string_view name) { return FindNamed(axes_, name); }

AxisConfig* InputRig::GetAxisConfig(std::string_view name, int& cachedId) {
    // The id is an index into axes_. It is trusted only if it is in range and the name there still
    // matches, so an id cached from another rig or for another name leads to a fresh search.
    if (cachedId >= 0 && cachedId < static_cast<int>(axes_.size()) && axes_[cachedId].name == name) {
        return &axes_[cachedId];
    }
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].name == name) {
            cachedId = static_cast<int>(i);
            return &axes_[i];
        }
    }
    cachedId = -1;
    return nullptr;
}

TouchButton& InputRig::AddButton(std::string name, KeyCode emulatedKey) {
    TouchButton button;
    button.name = std::move(name);
    button.emulatedKey = emulatedKey;
    // Names are not compared here; if two buttons share one, FindButton returns the one added
    // first.
    buttons_.push_back(std::move(button));
    return buttons_.back();
}

TouchButton* InputRig::FindButton(std::string_view name) {
    for (TouchButton& b : buttons_) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

TouchSteeringWheel& InputRig::AddSteeringWheel(std::string name) {
    TouchSteeringWheel wheel;
    wheel.name = std::move(name);
    wheels_.push_back(std::move(wheel));
    return wheels_.back();
}

TouchSteeringWheel* InputRig::FindSteeringWheel(std::string_view name) { return FindNamed(wheels_, name); }

void InputRig::SetSwitchState(std::string_view name, bool on) {
    auto it = switches_.find(name);
    if (it == switches_.end()) {
        switches_.emplace(std::string(name), on);
    } else {
        it->second = on;
    }
}

bool InputRig::GetSwitchState(std::string_view name) const {
    auto it = switches_.find(name);
    return it != switches_.end() && it->second;
}

bool InputRig::Counts(const std::string& enableSwitch) const {
    // A control that names no switch counts in every frame; one naming a switch that was never set
    // does not.
    return enableSwitch.empty() || GetSwitchState(enableSwitch);
}

void InputRig::Feed(const std::string& axis, float value) {
    if (axis.empty()) return;
    // Contributions add up, so a button at 0.5 and a wheel at 0.25 on one axis give 0.75. An axis
    // the rig lacks is created on first use.
    AddAxis(axis).touchValue += value;
}

void InputRig::Update(float deltaTime, float tiltDegrees) {
    // Cleared before any control is read, because Feed adds to what is there and last frame's
    // input would otherwise pile up.
    for (AxisConfig& axis : axes_) axis.touchValue = 0.0f;
    heldKeys_.reset();
    for (TouchButton& button : buttons_) {
        // Sampled before the switch is checked, so a switched-off button still goes through its
        // per-frame step and merely contributes nothing.
        const bool pressed = button.SampleFrame();
        if (!pressed || !Counts(button.enableSwitch)) continue;
        if (button.emulatedKey != KeyCode::None) heldKeys_.set(static_cast<std::size_t>(button.emulatedKey));
        Feed(button.targetAxis, button.axisValue);
    }
    for (TouchSteeringWheel& wheel : wheels_) {
        // Wheels likewise move while switched off; the switch only gates what reaches the axis.
        wheel.Update(deltaTime);
        if (Counts(wheel.enableSwitch)) Feed(wheel.targetAxis, wheel.GetValue());
    }
    tilt_.Update(tiltDegrees);
    if (Counts(tilt_.enableSwitch)) Feed(tilt_.targetAxis, tilt_.value());
}

std::optional<float> InputRig::ReadAxis(std::string_view name, float platformValue) const {
    for (const AxisConfig& axis : axes_) {
        // The sum is limited before scaling, so the result can exceed 1: platform 0.5 plus touch
        // 0.75 is clamped to 1, and a scale of 2 returns 2.
        if (axis.name == name) return Mathf::Clamp(platformValue + axis.touchValue, -1.0f, 1.0f) * axis.scale;
    }
    return std::nullopt;
}

void InputRig::SetActive(InputRig* rig) { ActiveRig() = rig; }
InputRig* InputRig::active() { return ActiveRig(); }

}  // namespace engine
