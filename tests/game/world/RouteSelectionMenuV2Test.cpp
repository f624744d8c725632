// The route selection page: its Source, Destination and Ready tabs driven by marker taps and the
// step buttons, the reset, the expected income and the start handing the map's lists over.
#include <gtest/gtest.h>

#include "engine/text/Culture.hpp"
#include "tests/game/world/RouteMapFixture.hpp"

namespace {

// Plays a user's way through the page: each test builds the scene, taps markers or presses step
// buttons, and then reads the tab, the map's choice and the detail panel. A tap is taken according
// to the open tab, so the order of taps matters. The later tests follow the chosen route into the
// controller, which shares the map's lists, and start once from a saved route instead of taps.
class RouteSelectionMenuV2Test : public RouteMapFixture {
protected:
    int Tab() const { return page->CurrentTab(); }
    bool DetailShown() const { return page->detailPanel->gameObject().activeSelf(); }
};

// The values are both what CurrentTab returns and the indexes into page->tabButton.
constexpr int kSource = 0;
constexpr int kDestination = 1;
constexpr int kReady = 2;

TEST_F(RouteSelectionMenuV2Test, TabsFollowTheChoiceAndStepBackAndForth) {
    Build();
    EXPECT_EQ(Tab(), kSource);
    EXPECT_FALSE(Shown(page->previousTabButton));
    EXPECT_FALSE(page->tabButton[kDestination]->interactable) << "a tab not reached yet cannot be tapped";

    page->NextTabButtonOnClick();
    EXPECT_EQ(Tab(), kSource) << "no source yet";
    EXPECT_EQ(page->tryChangeTab, kSource);

    // A valid source moves the page on by itself; no press of Next is needed.
    Tap("A");
    EXPECT_EQ(Tab(), kDestination);
    EXPECT_TRUE(Shown(page->previousTabButton));
    EXPECT_TRUE(Shown(page->nextTabButton));
    page->NextTabButtonOnClick();
    EXPECT_EQ(Tab(), kDestination) << "no destination yet";

    Tap("C");
    EXPECT_EQ(Tab(), kReady);
    EXPECT_FALSE(Shown(page->nextTabButton));
    EXPECT_TRUE(Shown(page->previousTabButton));
    EXPECT_TRUE(DetailShown());
    // The list holds the cities passed on the way, so B appears although only A and C were tapped.
    EXPECT_EQ(*page->detailPanel->CityList(), (std::vector<std::string>{"A", "B", "C"}));

    // Stepping back hides the panel but keeps the source, so the next tap only replaces the
    // destination.
    page->PreviousTabButtonOnClick();
    EXPECT_EQ(Tab(), kDestination);
    EXPECT_FALSE(DetailShown());
    Tap("B");
    EXPECT_EQ(Tab(), kReady) << "a new destination on the Destination tab";
    EXPECT_EQ(*map->ShortestPath(), (std::vector<std::string>{"A", "B"}));
    page->PreviousTabButtonOnClick();
    page->PreviousTabButtonOnClick();
    EXPECT_EQ(Tab(), kSource);
    // B is the destination at this point, so the tap on the Source tab must leave A as the source.
    Tap("B");
    EXPECT_EQ(map->SourceCity(), Marker("A")) << "the destination cannot become the source";
    page->PreviousTabButtonOnClick();
    EXPECT_EQ(Tab(), kSource);
    EXPECT_TRUE(page->tabButton[kReady]->interactable) << "a tab reached once stays tappable";
    page->tabButton[kReady]->Click();
    EXPECT_EQ(Tab(), kReady);
}

TEST_F(RouteSelectionMenuV2Test, ResetClearsTheChoiceAndTheLineButKeepsTheLegs) {
    Build();
    Tap("A");
    Tap("C");
    ASSERT_GT(Segments(), 0);
    int resets = 0;
    // The handle returned by Add is kept because Remove needs it at the end of the test.
    const auto counting = page->OnResetSelection.Add([&resets] { ++resets; });
    page->resetButton->Click();
    Step();
    EXPECT_EQ(Tab(), kSource);
    EXPECT_EQ(map->SourceCity(), nullptr);
    EXPECT_EQ(map->DestinationCity(), nullptr);
    EXPECT_EQ(Marker("A")->image->color(), CityOnMap::kNormalImage);
    EXPECT_EQ(Segments(), 0);
    // The two rows are the legs A to B and B to C of the route that was just cleared.
    EXPECT_EQ(map->routeScrollView->listComponents.size(), 2u);
    // Reaching a tab makes it tappable only until a reset; after that it has to be reached again.
    EXPECT_FALSE(page->tabButton[kReady]->interactable);
    EXPECT_EQ(resets, 1);
    // The page resets again when it goes, as it does at the player's exit: that raise would
    // reach a counter that no longer exists.
    page->OnResetSelection.Remove(counting);
}

// Income is the sum over the legs of fare times passengers: 15000 x 20 = 300,000 for A to B, and
// 1000 x 5 = 5,000 more for B to C. A dash stands for no income, which alone does not block the go
// button; a missing path does.
TEST_F(RouteSelectionMenuV2Test, ReadyTabShowsTheIncomeOfTheCareerRoute) {
    Build();
    const struct {
        const char* what;
        std::string from, to;
        bool career;
        std::string income;
        bool confirm;
    } cases[] = {
        {"one leg: fare times passengers", "A", "B", true, "Rp. 300,000,-", true},
        {"two legs add up", "A", "C", true, "Rp. 305,000,-", true},
        {"no fare row backwards", "B", "A", true, "-", true},
        {"no path: the destination alone", "A", "D", true, "-", false},
        {"outside the career", "A", "B", false, "-", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns to the Source tab, so that the first tap of each case picks a source and not a
        // new destination.
        page->ResetSelection();
        // Set before the taps, because the text is checked right after the second one with no
        // frame in between.
        controller->gameMode = c.career ? GameMode::CAREER_MODE : nullptr;
        Tap(c.from);
        Tap(c.to);
        ASSERT_EQ(Tab(), kReady);
        EXPECT_EQ(page->detailPanel->incomeText->text(), c.income);
        EXPECT_EQ(page->goButton->interactable, c.confirm);
    }
}

TEST_F(RouteSelectionMenuV2Test, StartHandsTheMapsOwnListsToTheController) {
    Build();
    Tap("A");
    Tap("C");
    int readies = 0;
    page->OnClickReadyAction.Add([&readies] { ++readies; });
    page->OnClickReady(false);
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(controller->shortestPath, map->ShortestPath()) << "the same list, not a copy";
    EXPECT_EQ(controller->playerTracks, map->SelectedTrack());
    EXPECT_EQ(controller->minimapIDs, map->SelectedMinimapList());
    // The start A, the two tracks before B, then B and C make five; the leg from B to C has no
    // tracks.
    EXPECT_EQ(controller->playerTracks->size(), 5u);

    // Resetting and laying out another route later refills the lists the controller holds.
    page->ResetSelection();
    EXPECT_EQ(controller->playerTracks->size(), 5u) << "a reset keeps the last layout";
}

TEST_F(RouteSelectionMenuV2Test, ContinuingLaysOutTheSavedRouteFromItsSource) {
    Build();
    // Written after the fixture's constructor has reset the career mode, and before
    // ContinueGameplay reads it. No marker is tapped in this test.
    GameMode::CAREER_MODE->LastRoute().sourceCity = "C";
    GameMode::CAREER_MODE->LastRoute().destinationCity = "A";
    page->ContinueGameplay();
    EXPECT_TRUE(page->isContinueAction);
    ASSERT_EQ(controller->playerTracks->size(), 5u);
    // Name gives the id "C" here and not the display name "Gamma". The layout runs from the saved
    // source to the saved destination, again with five entries.
    EXPECT_EQ(controller->playerTracks->front()->Name(), "C");
    EXPECT_EQ(controller->playerTracks->back()->Name(), "A");
    EXPECT_FALSE(GameMode::CAREER_MODE->OnContinue) << "the continue action runs once";
}

}  // namespace
