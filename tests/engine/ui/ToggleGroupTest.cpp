/*
 * Checks that a toggle group keeps at most one of its toggles on and, unless switching off is
 * allowed, refuses to let the last one go off. MakeGroup builds the group and its toggles, and
 * Listen makes each handler log its own change together with the state of the whole group at that
 * moment. The tests compare those lines to verify both the order of handlers and what each of them
 * can see. At and Named work on the group made most recently.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.hpp"
#include "engine/ui/Toggle.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

/// A group object with children "Toggle0".."Toggle<n-1>", the way the settings page authors them.
class ToggleGroupTest : public busgame::test::WidgetFixture {
protected:
    ToggleGroup* MakeGroup(int count, bool allowSwitchOff) {
        GameObject* object = Node("Group");
        // Stored in the member because the handlers, At and Named read it later; a second
        // MakeGroup redirects them to the new group.
        group = object->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < count; ++i) {
            auto* toggle = Node("Toggle" + std::to_string(i), object)->AddComponent<Toggle>();
            toggle->group = group;
            Listen(*toggle, i);
        }
        return group;
    }
    // An entry such as "2 on [001]" means that toggle 2 reported being on while the three toggles
    // read off, off, on. The search includes inactive toggles, so there is a digit for each one.
    void Listen(Toggle& toggle, int index) {
        toggle.onValueChanged.AddListener([this, &toggle, index](bool on) {
            // What the handler sees of the others when it runs.
            std::string line = std::to_string(index) + (on ? " on" : " off") + " [";
            for (Toggle* t : group->gameObject().GetComponentsInChildren<Toggle>(true)) line += t->isOn() ? '1' : '0';
            calls.push_back(line + "]");
            (void)toggle;
        });
    }
    Toggle* At(int index) { return group->transform().GetChild(index)->gameObject().GetComponent<Toggle>(); }
    Toggle* Named(const std::string& name) { return group->transform().Find(name)->gameObject().GetComponent<Toggle>(); }

    ToggleGroup* group = nullptr;
};

TEST_F(ToggleGroupTest, OldToggleUnticksAndRunsItsHandlerBeforeTheNewOnesHandler) {
    MakeGroup(3, false);
    At(0)->SetIsOn(true);
    calls.clear();

    Named("Toggle2")->SetIsOn(true);
    // Both lines show [001]: the two values are already final when the first handler runs, so no
    // handler sees two toggles on or none.
    EXPECT_EQ(calls, (std::vector<std::string>{"0 off [001]", "2 on [001]"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{At(2)}));
}

TEST_F(ToggleGroupTest, SwitchingOffTheLastToggleIsRefusedUnlessAllowed) {
    struct Case {
        bool allowSwitchOff;
        bool expectOn;
        std::vector<std::string> expectCalls;
    };
    // A refused switch-off leaves the value on and also logs nothing. With two toggles, the
    // allowed one logs [00].
    const Case cases[] = {
        {false, true, {}},
        {true, false, {"1 off [00]"}},
    };
    for (const Case& c : cases) {
        MakeGroup(2, c.allowSwitchOff);
        At(1)->SetIsOn(true);
        calls.clear();
        At(1)->SetIsOn(false);
        EXPECT_EQ(At(1)->isOn(), c.expectOn) << c.allowSwitchOff;
        EXPECT_EQ(calls, c.expectCalls) << c.allowSwitchOff;
        // A tap on the ticked toggle behaves the same.
        At(1)->SetIsOn(true);
        // The call before this logs an entry when the toggle had been allowed to go off, and that
        // must not mix with the click's result.
        calls.clear();
        At(1)->Click();
        EXPECT_EQ(At(1)->isOn(), c.expectOn) << c.allowSwitchOff;
        DestroyImmediate(&group->gameObject());
    }
}

TEST_F(ToggleGroupTest, StartTurnsOnTheFirstToggleWhenNoneIsOnAndSwitchingOffIsNotAllowed) {
    MakeGroup(3, false);
    // The strict group picks its first toggle during this step, and it does so with a
    // notification.
    Step();
    EXPECT_TRUE(At(0)->isOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"0 on [100]"}));

    // This group replaces the first one in the member, so the check below looks at the new
    // toggles, which stay off.
    MakeGroup(3, true);
    Step();
    EXPECT_TRUE(group->ActiveToggles().empty());
}

TEST_F(ToggleGroupTest, SetAllTogglesOffEmptiesEvenAStrictGroup) {
    MakeGroup(3, false);
    At(1)->SetIsOn(true);
    calls.clear();
    // This bypasses the refusal that SetIsOn(false) meets on the last toggle of a strict group.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"1 off [000]"}));
}

TEST_F(ToggleGroupTest, ToggleJoinedWithSetGroupAndAToggleLeavingTheGroup) {
    MakeGroup(2, true);
    At(0)->SetIsOn(true);
    auto* outsider = Node("Outsider")->AddComponent<Toggle>();
    outsider->SetIsOn(true);
    EXPECT_TRUE(At(0)->isOn());

    // Joining while on turns the group's other toggle off.
    outsider->SetGroup(group);
    EXPECT_FALSE(At(0)->isOn());
    // The outsider is not a child of the group object, so membership follows the toggle's group
    // and not the hierarchy.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{outsider}));

    outsider->SetGroup(nullptr);
    At(1)->SetIsOn(true);
    // After leaving, the outsider is untouched by a toggle going on in its former group.
    EXPECT_TRUE(outsider->isOn());
}

TEST_F(ToggleGroupTest, ClonedGroupWorksOnItsOwnToggles) {
    MakeGroup(2, false);
    At(0)->SetIsOn(true);
    ToggleGroup* original = group;
    GameObject* copy = Instantiate(original->gameObject());
    auto copies = copy->GetComponentsInChildren<Toggle>(true);
    ASSERT_EQ(copies.size(), 2u);
    // The copied toggles must refer to the copied group; if they kept the original, turning one on
    // would switch off toggles there.
    EXPECT_EQ(copies[0]->group.get(), copy->GetComponent<ToggleGroup>());
    EXPECT_TRUE(copies[0]->isOn());

    copies[1]->SetIsOn(true);
    EXPECT_FALSE(copies[0]->isOn());
    EXPECT_TRUE(At(0)->isOn()) << "the original group is untouched";
    EXPECT_FALSE(At(1)->isOn());
}

}  // namespace
