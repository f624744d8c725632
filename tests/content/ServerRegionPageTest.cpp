// The server-region page of the menu scene, tapped through its own widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/UIEvent.hpp"
#include "game/extras/MultiplayerServerLogin.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Each test gets the page and the menu holder from SetUp, shows the page with Open() and reaches
// its regions through Row(), since only the rows in view exist. What a tap did is read from the
// page's state and from the loading overlay.
class ServerRegionPageTest : public MenuSceneFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use page and
        // holder without checking them again.
        ASSERT_TRUE(ReachMainMenu());
        page = engine::FindObjectOfType<MultiplayerServerLogin>(true);
        ASSERT_NE(page, nullptr);
        holder = engine::FindObjectOfType<MenusHolder>();
        ASSERT_NE(holder, nullptr);
    }

    /// Opens the page from the main menu, as the framework would for any page.
    void Open() {
        // Going to the main menu first means a page that is already open is left and shown anew,
        // so Open() can be called twice in a row. Each change of page gets a step to take effect.
        holder->Goto(MenuNames::MainMenu);
        Step();
        holder->Goto(MultiplayerServerLogin::kMenuId);
        Step();
        ASSERT_TRUE(InterfaceProbe::IsOpen(kPage));
    }

    /// The visible row showing the model at `index` (0 based) after scrolling it into view.
    engine::RecyclingListRow* Row(int index) {
        // The step after scrolling lets the list update its rows before they are searched. Rows
        // are reused for other models, so a row is found by its index and not by its place in the
        // list, and the pointer is good only until the next scroll. Returns null if no visible row
        // has the index.
        page->regionList->ScrollTo(index);
        Step();
        for (engine::RecyclingListRow* row : page->regionList->visibleRows()) {
            if (row->index == index) return row;
        }
        return nullptr;
    }

    bool Connecting() const {
        const auto overlay = InterfaceProbe::Find("loading overlay");
        // The overlay must have a line equal to this text; a longer line that merely contains it
        // does not count.
        return std::find(overlay.lines.begin(), overlay.lines.end(), "Connecting to server") != overlay.lines.end();
    }

    static constexpr const char* kPage = "page MultiplayerServerLogin";
    MultiplayerServerLogin* page = nullptr;
    MenusHolder* holder = nullptr;
};

TEST_F(ServerRegionPageTest, TheMenuSceneHasThePageButNoButtonOpensIt) {
    EXPECT_FALSE(InterfaceProbe::IsOpen(kPage));
    ASSERT_TRUE(InterfaceProbe::Press("Multiplayer"));
    Step(5);
    EXPECT_FALSE(InterfaceProbe::IsOpen(kPage));
    EXPECT_TRUE(InterfaceProbe::IsOpen("page MainMenu"));
    EXPECT_FALSE(Connecting());
}

TEST_F(ServerRegionPageTest, ShowingListsTheTwelveRegionsInOrderInReusedRows) {
    Open();
    const auto shown = InterfaceProbe::Find(kPage).lines;
    for (const char* text : {"Server Region", "[Asia]", "[Australia]", "[Canada, East]", "[Europe]", "[India]",
                             "[Japan]", "[Best Server]"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "[Russia]"), shown.end()) << "only the rows in view are made";

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Asia", "asia"},   {"Australia", "au"}, {"Canada, East", "cae"}, {"Europe", "eu"},
        {"India", "in"},    {"Japan", "jp"},     {"Russia", "ru"},        {"Russia, East", "rue"},
        {"South America", "sa"}, {"South Korea", "kr"}, {"USA, East", "us"}, {"USA, East", "usw"}};
    std::vector<std::pair<std::string, std::string>> listed;
    // Label and id are copied before the next call to Row(), which may give the same row object to
    // another region. Comparing them as pairs catches a label shown with the wrong id.
    for (int i = 0; i < 12; ++i) {
        engine::RecyclingListRow* row = Row(i);
        ASSERT_NE(row, nullptr) << i;
        listed.emplace_back(row->label->text(), row->model.Id);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(page->regionList->models().size(), 12u);
}

TEST_F(ServerRegionPageTest, ARegionRowOrTheBestServerShowsConnectingAndHidesThePage) {
    struct Case {
        const char* what;
        // Counted from 0, so row 12 in the case's name is index 11.
        int row;  // -1: the best-server button
    } cases[] = {{"row 12, usw", 11}, {"row 11, us", 10}, {"row 1, asia", 0}, {"best server", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        Open();  // shown a second time: one tap still sends one request
        int requests = 0;
        // The expected event adds 1 and any other loading event adds 100, so one sum checks both
        // number and kind. Two right requests give 2, and a right one followed by a hide gives
        // 101; only 1 passes.
        const auto count = [&requests](const UIEvent::ShowLoading& e) {
            requests += e.show && e.message == "Connecting to server" && e.mode == LoadingMode::Text ? 1 : 100;
        };
        // Added after both calls of Open(), so loading events sent while the page was being shown
        // do not count.
        EventManager::AddListener<UIEvent::ShowLoading>(ListenerIdentity::Of(this), count);
        if (c.row >= 0) {
            engine::RecyclingListRow* row = Row(c.row);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(row->button->Click());
        } else {
            ASSERT_TRUE(page->bestServerButton->Click());
        }
        Step(2);
        // The handler refers to the local requests, so it must be removed before this pass of the
        // loop ends. The next case then registers its own under the same identity.
        EventManager::RemoveListener<UIEvent::ShowLoading>(ListenerIdentity::Of(this));
        EXPECT_EQ(requests, 1);
        EXPECT_TRUE(Connecting()) << "the overlay stays up: nothing takes it down";
        EXPECT_FALSE(InterfaceProbe::IsOpen(kPage));
        EXPECT_FALSE(page->isShow);
        EXPECT_EQ(page->canvasGroup->alpha, 0.0f);
        EXPECT_FALSE(page->canvasGroup->interactable);
        // Takes the overlay down by hand, so that the next case does not find it still up from
        // this one and pass without a request.
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        Step();
    }
}

TEST_F(ServerRegionPageTest, ARowWhoseIdIsNoRegionDoesNothing) {
    Open();
    // The last entry differs from a real region only in its capitals: "asia" connects in the test
    // above, while "ASIA" must not, so ids are matched by case. The labels play no part, as "Asia"
    // is a proper one.
    page->regionList->SetModels({{"Moon Base", "moon"}, {"Nowhere", "none"}, {"Asia", "ASIA"}});
    Step();
    for (engine::RecyclingListRow* row : page->regionList->visibleRows()) {
        SCOPED_TRACE(row->model.Id);
        ASSERT_TRUE(row->button->Click());
        Step();
        EXPECT_TRUE(InterfaceProbe::IsOpen(kPage));
        EXPECT_FALSE(Connecting());
    }
}

}  // namespace
