// The resolution dropdown: the device's size listed and selected, the native size recorded once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Dropdown.hpp"
#include "game/core/ScreenResolutionChanger.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// Builds a changer with a real dropdown as its child, so that selecting an option runs the same
// handler as in the game.
class ScreenResolutionChangerTest : public EngineFixture {
protected:
    // The list and the dropdown are assigned before the step, because the changer reads both when
    // it starts. The list may be longer afterwards, as a missing device size is added to it.
    ScreenResolutionChanger* Make(std::vector<ScreenResolutionChanger::ScreenResolution> list) {
        engine::GameObject* object = engine::GameObject::Create("Resolution");
        dropdown = engine::GameObject::Create("Dropdown", &object->transform())->AddComponent<engine::Dropdown>();
        auto* changer = object->AddComponent<ScreenResolutionChanger>();
        changer->screenResolutionsDropdown = dropdown;
        changer->screenResolutions = std::move(list);
        Step();
        return changer;
    }

    std::vector<std::string> Options() const {
        std::vector<std::string> texts;
        for (const auto& option : dropdown->options) texts.push_back(option.text);
        return texts;
    }

    // Set by Make, which has to run before Options is called.
    engine::Dropdown* dropdown = nullptr;
};

TEST_F(ScreenResolutionChangerTest, DeviceSizeMissingFromTheListIsAppendedAndSelected) {
    // The device size is set before Make, since it is what the changer compares with its list on
    // starting.
    engine::Screen::SetResolution(2400, 1080, true);
    auto* changer = Make({{1280, 720}, {1920, 1080}});
    EXPECT_EQ(Options(), (std::vector<std::string>{"1280x720", "1920x1080", "2400x1080"}));
    // Two sizes were given, so the appended third one has index 2.
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changer->screenResolutions.size(), 3u);
    EXPECT_EQ(engine::StoredSettings::GetFloat("NativeWidth"), 2400.0f);
    EXPECT_EQ(engine::StoredSettings::GetFloat("NativeHeight"), 1080.0f);
    EXPECT_EQ(engine::Screen::width(), 2400) << "the initial selection changes nothing";

    // Selecting by value goes through the dropdown's change event, unlike the direct call further
    // down.
    dropdown->SetValue(0);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    EXPECT_TRUE(log.Contains("Changed"));
    // With three entries the valid indices are 0 to 2; 7 is ignored and the size chosen before
    // stays.
    changer->OnScreenResolutionsDropdownChanged(7);  // outside the list
    EXPECT_EQ(engine::Screen::width(), 1280);
}

TEST_F(ScreenResolutionChangerTest, NativeSizeIsRecordedOnlyOnce) {
    // Both values differ from the 1920x1080 device, so overwriting either one would show.
    engine::StoredSettings::SetFloat("NativeWidth", 1600.0f);
    engine::StoredSettings::SetFloat("NativeHeight", 900.0f);
    Make({{1920, 1080}});
    EXPECT_EQ(dropdown->value(), 0) << "the device's 1920x1080 is in the list";
    EXPECT_EQ(Options().size(), 1u);
    EXPECT_EQ(engine::StoredSettings::GetFloat("NativeWidth"), 1600.0f);
    EXPECT_EQ(engine::StoredSettings::GetFloat("NativeHeight"), 900.0f);
}

}  // namespace
}  // namespace busgame::test
