#include "game/core/ScreenResolutionChanger.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Dropdown.hpp"

namespace {
constexpr const char* kNativeWidth = "NativeWidth";
constexpr const char* kNativeHeight = "NativeHeight";
}  // namespace

void ScreenResolutionChanger::Start() {
    if (engine::StoredSettings::GetFloat(kNativeWidth, 0.0f) == 0.0f ||
        engine::StoredSettings::GetFloat(kNativeHeight, 0.0f) == 0.0f) {
        engine::StoredSettings::SetFloat(kNativeWidth, static_cast<float>(engine::Screen::width()));
        engine::StoredSettings::SetFloat(kNativeHeight, static_cast<float>(engine::Screen::height()));
    }
    const ScreenResolution current{engine::Screen::width(), engine::Screen::height()};
    auto found = std::find(screenResolutions.begin(), screenResolutions.end(), current);
    if (found == screenResolutions.end()) {
        screenResolutions.push_back(current);
        found = screenResolutions.end() - 1;
    }
    const int selected = static_cast<int>(found - screenResolutions.begin());
    if (!screenResolutionsDropdown) {
        return;
    }
    std::vector<std::string> labels;
    labels.reserve(screenResolutions.size());
    for (const ScreenResolution& entry : screenResolutions) {
        labels.push_back(std::to_string(entry.width) + "x" + std::to_string(entry.height));
    }
    screenResolutionsDropdown->ClearOptions();
    screenResolutionsDropdown->AddOptions(labels);
    screenResolutionsDropdown->SetValue(selected);
    screenResolutionsDropdown->RefreshShownValue();
    engine::Ref<ScreenResolutionChanger> self(this);
    screenResolutionsDropdown->onValueChanged.AddListener([self](int index) {
        if (self) self->OnScreenResolutionsDropdownChanged(index);
    });
}

void ScreenResolutionChanger::OnScreenResolutionsDropdownChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= screenResolutions.size()) {
        return;
    }
    const ScreenResolution& entry = screenResolutions[static_cast<std::size_t>(index)];
    engine::Screen::SetResolution(entry.width, entry.height, true);
    // The main camera would keep the first-seen native aspect; the engine has no cameras yet.
    engine::Log::Info("Changed");
}
