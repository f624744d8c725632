/*
 * Tests how a button decides whether a click counts and how its listener list behaves when it
 * changes. Click first checks that the button can be operated, counting its own state, its parents
 * and the canvas groups above it, and only then invokes onClick and returns true. Invoking onClick
 * directly skips that check. The last test clones a button and checks that authored settings are
 * copied, listeners are not, and references inside the template point into the copy.
 */
#include "engine/ui/Button.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class ButtonTest : public busgame::test::WidgetFixture {};

TEST_F(ButtonTest, ClickRunsListenersInOrderAndRemovedOnesNoMore) {
    Button* button = MakeButton("Ok", "OK");
    button->onClick.AddListener([this] { calls.push_back("a"); });
    // The id returned here is the only handle for removing this one listener, since the lambdas
    // themselves cannot be compared.
    const auto b = button->onClick.AddListener([this] { calls.push_back("b"); });
    button->onClick.AddListener([this] { calls.push_back("c"); });

    EXPECT_TRUE(button->Click());
    button->onClick.RemoveListener(b);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "c"}));

    button->onClick.RemoveAllListeners();
    // A click with no listeners still returns true: the result says that the button accepted the
    // click, not that anything ran.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(ButtonTest, ListenerAddedOrRemovedDuringClickTakesEffectFromNextClick) {
    Button* button = MakeButton("Ok", "OK");
    // Declared ahead of the listeners because the first one captures it by reference. It gets its
    // real id below, before any click happens.
    ActionEvent<>::ListenerId second = 0;
    button->onClick.AddListener([&] {
        calls.push_back("first");
        // The size is 1 only in the first click, so "late" is added once and not again by the
        // second click.
        if (calls.size() == 1) button->onClick.AddListener([this] { calls.push_back("late"); });
        // Removal counts at once: "second" does not run even in the click that removes it, whereas
        // "late" has to wait for the next click. The second click passes an id that is already
        // gone, which must be harmless.
        button->onClick.RemoveListener(second);
    });
    second = button->onClick.AddListener([this] { calls.push_back("second"); });

    button->Click();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(ButtonTest, ClickIsRefusedWhenTheButtonCannotBeOperated) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // locks the button it is given in a different way.
        void (*lock)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"disabled", [](Button& b) { b.SetEnabled(false); }},
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }},
        {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
        {"group locked", [](Button& b) {
             b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
         }},
    };
    for (const Case& c : cases) {
        // Every case gets a new panel, since some locks change the parent and would otherwise
        // carry over into the next case.
        GameObject* panel = Node("Panel");
        Button* button = MakeButton("Ok", "OK", panel);
        int clicks = 0;
        button->onClick.AddListener([&clicks] { ++clicks; });
        c.lock(*button);
        EXPECT_FALSE(button->Click()) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
        // Invoking the list directly is not a tap: it runs whatever the state.
        button->onClick.Invoke();
        EXPECT_EQ(clicks, 1) << c.what;
        // Takes the button down with its panel, before the clicks counter that its listener refers
        // to goes out of scope.
        DestroyImmediate(panel);
    }
}

TEST_F(ButtonTest, GroupThatIgnoresItsParentsUnlocksItsSubtree) {
    GameObject* outer = Node("Outer");
    outer->AddComponent<CanvasGroup>()->interactable = false;
    GameObject* inner = Node("Inner", outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Button* button = MakeButton("Ok", "OK", inner);
    EXPECT_FALSE(button->IsInteractable());
    // The lock comes from the outer group. Once the inner group ignores its parents, the search
    // stops there, and the inner group's own setting allows the click.
    innerGroup->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(ButtonTest, CloneCopiesAuthoredStateButNotListeners) {
    GameObject* row = Node("Row");
    Button* original = MakeButton("Template", "Label");
    auto* image = original->gameObject().AddComponent<Image>();
    image->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    image->sprite = "icon_play";
    original->gameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    original->interactable = false;
    // Points at an image on the template's own object. A plain copy of the reference would leave
    // the clone tinting the template.
    original->targetGraphic = image;
    int originalClicks = 0;
    original->onClick.AddListener([&originalClicks] { ++originalClicks; });

    GameObject* copy = Instantiate(original->gameObject(), &row->transform());
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->interactable);
    EXPECT_EQ(copied->onClick.listenerCount(), 0u);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "icon_play");
    EXPECT_EQ(copy->GetComponent<Image>()->color(), (Color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(copy->GetComponent<LayoutElement>()->preferredHeight, 30);
    // The target graphic follows the copy, not the template.
    EXPECT_EQ(copied->targetGraphic.get(), copy->GetComponent<Image>());

    // The copy inherited the locked state from the template, so it must be unlocked before Click
    // can reach the new listener.
    copied->interactable = true;
    copy->GetComponentInChildren<Text>()->SetText("Yes");
    int copyClicks = 0;
    copied->onClick.AddListener([&copyClicks] { ++copyClicks; });
    copied->Click();
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
    // The label is a child object, so this shows that the clone got its own child and that
    // changing its text left the template alone.
    EXPECT_EQ(original->gameObject().GetComponentInChildren<Text>()->text(), "Label");
}

}  // namespace
