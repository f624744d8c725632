// Offers the screen resolutions of a list in a dropdown and remembers the device's native screen size.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Dropdown;
}

/// When it starts it records the native screen size once per installation ("NativeWidth",
/// "NativeHeight"), makes sure the current screen size is one of `screenResolutions` (appending it
/// when it is missing) and fills the dropdown with them, the current one selected. Choosing an
/// option sets that resolution in full-screen mode.
class ScreenResolutionChanger : public engine::Behaviour {
public:
    struct ScreenResolution {
        int width = 0;
        int height = 0;
        bool operator==(const ScreenResolution&) const = default;
    };

    engine::Ref<engine::Dropdown> screenResolutionsDropdown;
    /// Authored with the scene; empty when not set.
    std::vector<ScreenResolution> screenResolutions;

    /// Sets the resolution of entry index; an index outside the list changes nothing.
    void OnScreenResolutionsDropdownChanged(int index);

    void Start() override;
};
