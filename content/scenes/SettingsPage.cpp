/*
 * Builds the settings page top to bottom under one panel and stores the widgets in the fields of
 * its SettingsMenu. The page component is made first because the helpers write into it. Control
 * takes two paths: the steering kinds and the graphics, light and shadow levels get listeners here
 * that call the page's handlers, while the remaining page widgets are only handed over as fields.
 * The resolution dropdown belongs to a component of its own.
 */
#include "content/scenes/SettingsPage.hpp"

#include <string>
#include <utility>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/ScreenResolutionChanger.hpp"
#include "game/core/SettingsMenu.hpp"

namespace {
using LevelHandler = void (SettingsMenu::*)(int);

// The value both names the toggle and is passed to the handler, so it must be unique within a
// group: 3 makes "Toggle3" and calls the handler with 3.
struct Level {
    int value;
    const char* label;
};

// Radio buttons "Toggle<level>" under a new group, each calling handler with its level when ticked.
engine::GameObject* LevelGroup(SettingsMenu* page, engine::Transform* parent, const char* name,
                               std::initializer_list<Level> levels, LevelHandler handler) {
    engine::ToggleGroup* group = UiBuilder::ToggleGroup(name, parent);
    engine::Ref<SettingsMenu> bound(page);
    for (const Level& level : levels) {
        engine::Toggle* toggle = UiBuilder::Toggle("Toggle" + std::to_string(level.value),
                                                   &group->gameObject().transform(), level.label, group);
        // The value is copied into the listener because the list of levels is gone by the time a
        // toggle is clicked.
        toggle->onValueChanged.AddListener([bound, handler, value = level.value](bool on) {
            // A toggle that is switched off reports false and is ignored, so moving from "Low" to
            // "High" in the graphics group calls the handler for level 5 only. The page reference
            // is tested on each call before it is used.
            if (on && bound) (bound.get()->*handler)(value);
        });
    }
    return &group->gameObject();
}

// Makes one toggle per entry of kModes, in that order, whether or not the catalogue has a steering
// kind for it.
void BuildSteering(SettingsMenu* page, engine::Transform* at, const std::vector<Steer>& steers) {
    static constexpr std::pair<Steer::SteerMode, const char*> kModes[] = {
        {Steer::SteerMode::Wheel, "Wheel"}, {Steer::SteerMode::Tilt, "Tilt"}, {Steer::SteerMode::Arrow, "Arrows"}};
    engine::ToggleGroup* group = UiBuilder::ToggleGroup("SteerType", at);
    page->steerTypeToggleGroup = &group->gameObject();
    engine::Ref<SettingsMenu> bound(page);
    for (const auto& [mode, label] : kModes) {
        // Stays empty when no catalogue entry has this mode; the toggle then passes the empty id
        // on.
        std::string id;
        for (const Steer& steer : steers) {
            if (steer.mode == mode) {
                // With several entries of the same mode, the first one in the catalogue wins.
                id = steer.id;
                break;
            }
        }
        engine::Toggle* toggle = UiBuilder::Toggle(label, &group->gameObject().transform(), label, group);
        // The id is captured by value, as the local string ends with this pass of the loop.
        toggle->onValueChanged.AddListener([bound, id](bool on) {
            if (on && bound) bound->OnSteerTypeChange(id);
        });
    }
    page->sensitivitySlider = UiBuilder::Slider("Sensitivity", at, 0.0f, SettingsPage::kSensitivityMax, true);
    // Left and right share a group, so ticking one clears the other.
    engine::ToggleGroup* side = UiBuilder::ToggleGroup("SteerSide", at);
    page->steerLeftToggle = UiBuilder::Toggle("SteerLeft", &side->gameObject().transform(), "Left", side);
    page->steerRightToggle = UiBuilder::Toggle("SteerRight", &side->gameObject().transform(), "Right", side);
}

void BuildWorld(SettingsMenu* page, engine::Transform* at) {
    engine::ToggleGroup* schedule = UiBuilder::ToggleGroup("Schedule", at);
    page->scheduleMorningToggle =
        UiBuilder::Toggle("Morning", &schedule->gameObject().transform(), "Morning", schedule);
    page->scheduleNightToggle = UiBuilder::Toggle("Night", &schedule->gameObject().transform(), "Night", schedule);
    // Made without a group, like the rain and mirror toggles, so these can be on in any
    // combination.
    page->timeCycleToggle = UiBuilder::Toggle("TimeCycle", at, "Time Cycle");
    page->rainToggle = UiBuilder::Toggle("Rain", at, "Rain");
    engine::ToggleGroup* traffic = UiBuilder::ToggleGroup("TrafficDensity", at);
    // A stored density that has no toggle leaves every toggle off.
    traffic->allowSwitchOff = true;
    // The order here fixes each toggle's index in the page's list: Auto 0, Low 1, Medium 2, High
    // 3. Reordering the labels changes which density an index stands for.
    for (const char* label : {"Auto", "Low", "Medium", "High"}) {
        page->trafficDensityToggle.emplace_back(
            UiBuilder::Toggle(std::string("Traffic") + label, &traffic->gameObject().transform(), label, traffic));
    }
    page->leftRearviewToggle = UiBuilder::Toggle("LeftRearview", at, "Left Mirror");
    page->rightRearviewToggle = UiBuilder::Toggle("RightRearview", at, "Right Mirror");
}

// Takes no page, because the dropdown is wired to the ScreenResolutionChanger on its own panel and
// not to SettingsMenu.
void BuildResolutions(engine::Transform* at) {
    engine::GameObject* object = UiBuilder::Panel("ScreenResolution", at);
    auto* changer = object->AddComponent<ScreenResolutionChanger>();
    changer->screenResolutionsDropdown = UiBuilder::Dropdown("Resolutions", &object->transform());
    changer->screenResolutions = {{1280, 720}, {1600, 900}, {1920, 1080}};
}
}  // namespace

SettingsMenu* SettingsPage::Build(engine::Transform* parent, const std::vector<Steer>& steers) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::SettingsMenu, parent, false);
    auto* page = root->AddComponent<SettingsMenu>();
    // The id equals the panel's name; both come from the same constant.
    page->MenuId = MenuNames::SettingsMenu;
    engine::Transform* at = &root->transform();
    UiBuilder::Label("Title", at, "Settings");
    BuildSteering(page, at, steers);
    BuildWorld(page, at);
    // The handler gets the level itself, not the toggle's place in the group: "Medium" is passed
    // as 3, not 1.
    page->graphicToggleGroup = LevelGroup(page, at, "Graphics", {{1, "Low"}, {3, "Medium"}, {5, "High"}},
                                          &SettingsMenu::OnQualityChange);
    page->lightToggleGroup = LevelGroup(page, at, "Light", {{0, "Low"}, {1, "Medium"}, {2, "High"}},
                                        &SettingsMenu::OnLightQualityChange);
    page->shadowsToggleGroup =
        LevelGroup(page, at, "Shadows", {{0, "Off"}, {1, "On"}}, &SettingsMenu::OnShadowsQualityChange);
    // Unlike the sensitivity slider, this one may stop between whole numbers; its middle is 0.
    page->driverPosition = UiBuilder::Slider("DriverPosition", at, -kDriverPositionRange, kDriverPositionRange, false);
    BuildResolutions(at);
    page->CloseButton = UiBuilder::Button("CloseButton", at, "Close");
    return page;
}
