/*
 * Checks a single toggle without a group: when a change is notified, how a click differs from a
 * set by code, and what a clone takes over. MakeToggle attaches a listener that writes the
 * toggle's name and new value to calls, so a missing or extra notification shows up as a
 * difference in the log.
 */
#include "engine/ui/Toggle.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class ToggleTest : public busgame::test::WidgetFixture {
protected:
    Toggle* MakeToggle(const std::string& name, GameObject* parent = nullptr) {
        auto* toggle = Node(name, parent)->AddComponent<Toggle>();
        // The name is captured by value because the listener runs long after the parameter is
        // gone.
        toggle->onValueChanged.AddListener([this, name](bool on) { calls.push_back(name + (on ? " on" : " off")); });
        return toggle;
    }
};

TEST_F(ToggleTest, NotifiesOnlyOnARealChange) {
    Toggle* toggle = MakeToggle("t");
    // A new toggle is off, so this is no change and the log starts with "t on".
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"t on", "t off"}));
}

TEST_F(ToggleTest, SetWithoutNotifyChangesTheValueSilently) {
    Toggle* toggle = MakeToggle("t");
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(calls.empty());
    // The silent change counts: setting the same value again is no change.
    toggle->SetIsOn(true);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ToggleTest, ListenersRemovedThenAddedDoNotSeeTheResetValue) {
    // The popup check box: remove listeners, untick, then attach the action.
    Toggle* toggle = MakeToggle("t");
    toggle->SetIsOn(true);
    toggle->onValueChanged.RemoveAllListeners();
    toggle->SetIsOn(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    // The click flips the silently unticked box back on, so the new listener sees a single true
    // and the earlier untick stays unreported.
    toggle->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"t on"}));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, ClickFlipsOnlyWhenOperable) {
    Toggle* toggle = MakeToggle("t");
    EXPECT_TRUE(toggle->Click());
    EXPECT_TRUE(toggle->isOn());
    toggle->interactable = false;
    // The return value tells whether the click was accepted; a refused click also leaves the value
    // alone.
    EXPECT_FALSE(toggle->Click());
    EXPECT_TRUE(toggle->isOn());
    // Code may still set a locked toggle.
    toggle->SetIsOn(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"t on", "t off"}));
}

TEST_F(ToggleTest, CloneKeepsTheValueAndDropsTheListeners) {
    Toggle* toggle = MakeToggle("t");
    toggle->SetIsOn(true);
    GameObject* copy = Instantiate(toggle->gameObject());
    auto* copied = copy->GetComponent<Toggle>();
    EXPECT_TRUE(copied->isOn());
    EXPECT_EQ(copied->onValueChanged.listenerCount(), 0u);
    // A listener carried over to the clone would add "t off" to the shared log here.
    copied->SetIsOn(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"t on"}));
}

}  // namespace
