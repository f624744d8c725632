/*
 * Drives the title flow through scene loads and checks the order of its messages, then what it
 * leaves in the store, the player and the display settings. The recorder subscribes before the
 * load under test, so messages raised while the scene comes up are caught too. The first load in a
 * test takes the full login path and a repeated load takes a short one. The career tests begin
 * from a loaded menu and follow StartGame until it hides the loading overlay.
 */
#include "game/core/TitleScreenController.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/Application.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/UIEvent.hpp"
#include "support/GameFixture.hpp"

namespace {

/// Records the title flow's messages, in order, as short texts.
class FlowRecorder {
public:
    // Each handler turns its message into one text at the moment it is raised. Two of them add a
    // mark read from the store or the scene, which makes the order between a message and a side
    // effect part of the compared list.
    FlowRecorder() {
        Listen<UIEvent::FullScreenLoading>([this](const UIEvent::FullScreenLoading& m) {
            // Whether the player record was already saved when the second bar request came.
            const bool saved = engine::StoredSettings::HasKey("busId");
            // The {:g} format drops trailing zeros, so a range of 0 to 80 reads "0-80".
            events.push_back(fmt::format("FullScreenLoading {:g}-{:g} {}{}", m.ProgressMin, m.ProgressMax,
                                         m.Message, saved ? " (saved)" : ""));
        });
        Listen<UIEvent::ResetMenu>([this](const UIEvent::ResetMenu&) { events.push_back("ResetMenu"); });
        Listen<UIEvent::ShowDisplayHeader>([this](const UIEvent::ShowDisplayHeader& m) {
            events.push_back(fmt::format("ShowDisplayHeader {} {}", m.IsShow, m.Authenticated));
        });
        Listen<UIEvent::LoadUI>([this](const UIEvent::LoadUI&) { events.push_back("LoadUI"); });
        Listen<UIEvent::ShowLoading>([this](const UIEvent::ShowLoading& m) {
            // The streaming overlay is shown once the gameplay scene's load has started.
            const bool loading = engine::GameObject::Find("Menus/Loading/Streamer") != nullptr;
            // A hiding message is recorded without its text, so whatever text it carries does not
            // affect the comparison.
            events.push_back((m.show ? "ShowLoading " + m.message : std::string("HideLoading")) +
                             (loading ? " (loading)" : ""));
        });
    }
    // The handlers capture this recorder, so they have to be gone before its memory is; a later
    // message would otherwise call into a dead object.
    ~FlowRecorder() {
        for (const auto& remove : removers_) {
            remove();
        }
    }
    // Listeners and removers are tied to this object's address, so a copy would hold removers that
    // act on the original.
    FlowRecorder(const FlowRecorder&) = delete;
    FlowRecorder& operator=(const FlowRecorder&) = delete;

    std::vector<std::string> events;

private:
    template <class T>
    void Listen(std::function<void(const T&)> handler) {
        // The recorder's address is the identity for all its listeners; removal has to name the
        // same message type and the same identity.
        EventManager::AddListener<T>(ListenerIdentity::Of(this), std::move(handler));
        removers_.push_back([this] { EventManager::RemoveListener<T>(ListenerIdentity::Of(this)); });
    }
    // One closure per subscription, because the message type is known only inside Listen and the
    // destructor could not name it.
    std::vector<std::function<void()>> removers_;
};

RecordingPage* MainMenuPage() {
    return engine::FindObjectOfType<RecordingPage>(true);
}

class TitleScreenControllerTest : public GameFixture {
protected:
    TitleScreenControllerTest() { RegisterTestMenuScene("TestMain"); }
};

TEST_F(TitleScreenControllerTest, FirstVisitLoadsThePlayerShowsTheBarAndSavesInOrder) {
    // A starting value of -1 lets the page's recorded frame rate show whether it opened before or
    // after the change to 60.
    engine::Application::SetTargetFrameRate(-1);
    FlowRecorder recorder;
    ASSERT_TRUE(LoadMenuScene("TestMain"));

    // Only the second loading request bears the saved mark, so the player record was written
    // between the two requests. The header is shown twice, once after the menu reset and again
    // after LoadUI.
    const std::vector<std::string> expected = {
        "FullScreenLoading 0-80 Login & Load Player Data",
        "ResetMenu",
        "ShowDisplayHeader true true",
        "FullScreenLoading 80-100 Preparing Bus (saved)",
        "LoadUI",
        "ShowDisplayHeader true true",
    };
    EXPECT_EQ(recorder.events, expected);

    using engine::StoredSettings;
    EXPECT_EQ(StoredSettings::GetInt("cash"), 1500000);
    EXPECT_EQ(StoredSettings::GetInt("ZORVEKJB-001"), 1);
    EXPECT_EQ(StoredSettings::GetString("busId"), "ZORVEK_SelectedBusId");
    EXPECT_TRUE(StoredSettings::HasKey("Accessories"));
    EXPECT_TRUE(StoredSettings::HasKey("sGraphic"));

    GameController* controller = GameController::Instance();
    EXPECT_TRUE(controller->firstLoginExecuted);
    EXPECT_EQ(controller->player->cash, 1500000);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), controller->player->settings->graphic);
    EXPECT_TRUE(Logged("ShowStartMenu & load ui"));

    RecordingPage* page = MainMenuPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shows, 1);
    EXPECT_TRUE(page->gameObject().activeSelf());
    EXPECT_EQ(page->frameRateWhenShown, -1) << "the frame rate is set only after the main menu opens";
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(engine::FindObjectOfType<CameraPanRotation>()->StartRotation);
}

// The controller and its player outlive the scene change, so the second load finds the login done
// and raises just two messages.
TEST_F(TitleScreenControllerTest, ReturnVisitOnlyReloadsTheLanguageAndOpensTheMainMenu) {
    ASSERT_TRUE(LoadMenuScene("TestMain"));
    Player* player = GameController::Instance()->player;
    // Diverge memory from the store: a reload would take 7, a save would store 42.
    player->cash = 42;
    engine::StoredSettings::SetInt("cash", 7);
    engine::QualitySettings::SetQualityLevel(0);
    // The first-visit path would turn this into 60, so a value still at -1 shows that the path was
    // not run again.
    engine::Application::SetTargetFrameRate(-1);
    // With the table emptied, the "Yes" checked below can only come from a fresh load.
    GameController::Instance()->language->clear();

    // Created after the first load, so the six messages of the first visit are not in its list.
    FlowRecorder recorder;
    ASSERT_TRUE(LoadMenuScene("TestMain"));

    const std::vector<std::string> expected = {"LoadUI", "ShowDisplayHeader true true"};
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(player->cash, 42);
    EXPECT_EQ(engine::StoredSettings::GetInt("cash"), 7);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    EXPECT_EQ(GameController::Instance()->GetLanguage("popup_yes"), "Yes") << "the table is loaded again";
    ASSERT_NE(MainMenuPage(), nullptr);
    EXPECT_EQ(MainMenuPage()->shows, 1);
}

TEST_F(TitleScreenControllerTest, TitleListensToTheLoadingFinishedMessageOnlyWhileItLives) {
    ASSERT_TRUE(LoadMenuScene("TestMain"));
    EXPECT_TRUE(EventManager::HasEntry<UIEvent::FullScreenLoadingFinished>());
    engine::Destroy(&TitleScreenController::Instance()->gameObject());
    // The destruction takes effect during this step; the instance and the listener entry are
    // checked after it.
    Step();
    EXPECT_EQ(TitleScreenController::Instance(), nullptr);
    EXPECT_FALSE(EventManager::HasEntry<UIEvent::FullScreenLoadingFinished>());
}

// A route and the legs expected from it: n cities in a row give n - 1 legs.
struct CareerStartCase {
    std::vector<std::string> cities;
    std::vector<std::string> legs;  // "source>destination:amount"
};

class StartCareerModeTest : public TitleScreenControllerTest,
                            public ::testing::WithParamInterface<CareerStartCase> {};

TEST_P(StartCareerModeTest, NewCareerStoresOneDestinationPerLegAndHidesTheOverlayAfterTheLoadStarts) {
    ASSERT_TRUE(LoadMenuScene("TestMain"));
    GameController* controller = GameController::Instance();
    controller->gameMode = GameMode::CAREER_MODE;
    *controller->shortestPath = GetParam().cities;
    // A leftover entry, which shows that a new career replaces the list instead of adding to it.
    GameMode::CAREER_MODE->LastPassengerData().passengerDestination.push_back({"old", "entry", 1});
    FlowRecorder recorder;
    int started = 0;

    // False asks for a new career. The start callback runs before StartGame returns, as the count
    // is checked without a step in between.
    GameMode::CAREER_MODE->StartGame(false, [&started] { ++started; }, [] { FAIL() << "onError is never called"; });

    std::vector<std::string> legs;
    for (const auto& leg : GameMode::CAREER_MODE->LastPassengerData().passengerDestination) {
        legs.push_back(fmt::format("{}>{}:{}", leg.source, leg.destination, leg.amount));
    }
    EXPECT_EQ(legs, GetParam().legs);
    EXPECT_EQ(started, 1);
    // The mark on the hiding message means the streamer object already existed, so the load had
    // begun by then.
    const std::vector<std::string> expected = {"ShowLoading Checking stamina", "HideLoading (loading)"};
    EXPECT_EQ(recorder.events, expected);
    EXPECT_TRUE(Logged("TriggerEvent  False"));
}

// A lone city gives no leg, and A, B, C give A>B and B>C. The first leg's amount stays 12 when a
// third city is added.
INSTANTIATE_TEST_SUITE_P(Routes, StartCareerModeTest,
                         ::testing::Values(CareerStartCase{{"A"}, {}},
                                           CareerStartCase{{"A", "B"}, {"A>B:12"}},
                                           CareerStartCase{{"A", "B", "C"}, {"A>B:12", "B>C:7"}}));

TEST_F(TitleScreenControllerTest, ContinuedCareerKeepsTheSavedDestinations) {
    ASSERT_TRUE(LoadMenuScene("TestMain"));
    GameController* controller = GameController::Instance();
    controller->gameMode = GameMode::CAREER_MODE;
    *controller->shortestPath = {"A", "B", "C"};
    // One saved leg of 3 against a route of two legs: a rebuilt list would have two entries and
    // begin with 12, so it could not pass for the saved one.
    GameMode::CAREER_MODE->LastPassengerData().passengerDestination = {{"A", "B", 3}};
    FlowRecorder recorder;
    int started = 0;

    GameMode::CAREER_MODE->StartGame(true, [&started] { ++started; }, {});

    ASSERT_EQ(GameMode::CAREER_MODE->LastPassengerData().passengerDestination.size(), 1u);
    EXPECT_EQ(GameMode::CAREER_MODE->LastPassengerData().passengerDestination[0].amount, 3);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Logged("TriggerEvent  True"));
    const std::vector<std::string> expected = {"ShowLoading Checking stamina", "HideLoading"};
    EXPECT_EQ(recorder.events, expected) << "a continued career hides the overlay before the load starts";
}

}  // namespace
