/*
 * Builds a small scene with the shared interface pieces and drives them as the game does, by popup
 * calls and events. The fixture's constructor registers and loads the scene, so each test starts
 * with a finished canvas. Results are read back as the list of visible texts, in which buttons
 * appear in square brackets, and buttons are pressed by their key.
 */
#include "content/templates/InterfaceTemplates.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/UiDump.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/InfoAreaController.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/PopupListener.hpp"
#include "game/core/Popups.hpp"
#include "game/core/PopupText.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

/// A scene built as the game's scenes are: a holder with its navigator and the interface furniture.
class InterfaceTemplatesTest : public EngineFixture {
protected:
    // The builder runs when the scene is loaded, not when it is registered. The holder is added
    // first because the navigator and the popup are both given it. One frame is stepped before the
    // canvas is looked up.
    InterfaceTemplatesTest() {
        engine::SceneManager::RegisterScene("InterfaceTest", [](engine::Scene&) {
            engine::GameObject* root = engine::GameObject::Create("Canvas");
            auto* holder = root->AddComponent<MenusHolder>();
            InterfaceTemplates::BuildNavigator(*root, *holder);
            InterfaceTemplates::BuildPopup(*root, holder);
            InterfaceTemplates::BuildLoadingListener(*root);
            InterfaceTemplates::BuildNotificationArea(*root);
            InterfaceTemplates::BuildPopupText(*root);
        });
        engine::SceneManager::LoadScene("InterfaceTest");
        Step();
        canvas = engine::GameObject::Find("Canvas");
    }

    // The path must lead to an existing object, since the result of Find is used directly.
    std::vector<std::string> Visible(const std::string& path) const {
        return engine::UiDump::VisibleText(*engine::GameObject::Find(path));
    }

    engine::GameObject* canvas = nullptr;
};

TEST_F(InterfaceTemplatesTest, PopupOpensThroughTheHolderAndItsButtonsCanBePressed) {
    ASSERT_NE(canvas, nullptr);
    auto* holder = canvas->GetComponent<MenusHolder>();
    ASSERT_NE(holder->Find(InterfaceTemplates::kPopupMenuId), nullptr);
    int oks = 0;
    // The callback counts into a local variable by reference, which is fine because the button is
    // clicked before the test returns. Counting shows that one click calls it exactly once.
    Popups::YesNoPopup(PopupMode::Notification, "Leave?", "The route ends here.", [&oks] { ++oks; }, {});
    Step();
    // The whole list is compared, so an extra text, a missing button or a changed order fails too.
    EXPECT_EQ(Visible("Canvas/PopupListener/Popup"),
              (std::vector<std::string>{"Leave?", "The route ends here.", "[popup_ok]", "[popup_cancel]", "[X]"}));
    // The key is given without the brackets that the visible text puts around it.
    engine::Button* ok = engine::UiDump::FindButton(*canvas, "popup_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->Click());
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(engine::GameObject::Find("Canvas/PopupListener/Popup"), nullptr) << "closed";
}

TEST_F(InterfaceTemplatesTest, LoadingBarAndNotificationAreaShowTheirRequests) {
    auto* loading = canvas->GetComponentInChildren<LoadingListener>();
    ASSERT_NE(loading, nullptr);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 100.0f, "Loading Scene"));
    // No frame is stepped after the event: the listener must have opened its panel by the time
    // TriggerEvent returns. The notification below is held to the same rule.
    EXPECT_EQ(Visible("Canvas/LoadingListener/FullScreenLoading"), std::vector<std::string>{"Loading Scene"});
    // Stops as soon as the panel closes; the limit of 600 frames keeps a bar that never finishes
    // from hanging the test.
    for (int i = 0; i < 600 && loading->IsFullScreenShown(); ++i) Step();
    EXPECT_FALSE(loading->IsFullScreenShown()) << "the run reached 100 and closed the panel";
    // Progress may have no value, which is read as 0 and so fails the check.
    EXPECT_GE(loading->DisplayedProgress().value_or(0.0f), 100.0f);

    EventManager::TriggerEvent(UIEvent::ShowNotification("Toll gate", [] {}, ""));
    EXPECT_EQ(Visible("Canvas/InfoArea/Panel"), (std::vector<std::string>{"Toll gate", "[OK]"}));
    EXPECT_TRUE(canvas->GetComponentInChildren<InfoAreaController>()->IsShown());
}

}  // namespace
}  // namespace busgame::test
