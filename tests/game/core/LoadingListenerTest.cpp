/*
 * Checks the loading overlays: a full-screen one whose bar advances in steps, and small ones
 * chosen by mode. Tests trigger events, let Watch step frames and collect the values shown, then
 * compare these with the overlay, the game state and the count of finished events. A full-screen
 * request puts the game in ON_LOADING, and a run that reaches 100 hides the overlay, steps the
 * state back and reports the finish once. A newer request takes over from a running one.
 */
#include "game/core/LoadingListener.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventManager.hpp"
#include "tests/game/core/MenuFixture.hpp"

namespace busgame::test {
namespace {

/// A loading listener with every overlay, in a game that is outside a route (history [not started]).
class LoadingListenerTest : public MenuFixture {
protected:
    // No frame is stepped here, yet tests trigger events right away, so the listener has to be
    // registered as soon as its component is added.
    LoadingListenerTest() {
        engine::GameObject* root = engine::GameObject::Create("Loading");
        listener = root->AddComponent<LoadingListener>();
        // Wait between two bar steps; the durations passed to Watch are chosen against it.
        listener->ProgressBarWaitTime = 0.1f;
        listener->FullScreenLoading = Overlay("FullScreen", root);
        listener->FullScreenMessage =
            engine::GameObject::Create("Message", &listener->FullScreenLoading->transform())->AddComponent<engine::Text>();
        listener->FullScreenBar =
            engine::GameObject::Create("Bar", &listener->FullScreenLoading->transform())->AddComponent<engine::Image>();
        listener->PlainLoading = Overlay("Plain", root);
        listener->PlainTransparentLoading = Overlay("PlainTransparent", root);
        listener->TextLoading = Overlay("Text", root);
        textLine = engine::GameObject::Create("Line", &listener->TextLoading->transform())->AddComponent<engine::Text>();
        listener->AdLoading = Overlay("Ad", root);
        listener->AdLoadingCloseBtn =
            engine::GameObject::Create("Close", &listener->AdLoading->transform())->AddComponent<engine::Button>();
        controller->SetGameState(GameState::NOT_STARTED);
        // The handler captures this, so the destructor must remove it under the same identity.
        EventManager::AddListener<UIEvent::FullScreenLoadingFinished>(
            ListenerIdentity::Of(this), [this](const UIEvent::FullScreenLoadingFinished&) { ++finished; });
    }
    ~LoadingListenerTest() override {
        EventManager::RemoveListener<UIEvent::FullScreenLoadingFinished>(ListenerIdentity::Of(this));
    }

    static engine::GameObject* Overlay(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent->transform());
        // Overlays start hidden, so one found active was opened by a request.
        object->SetActive(false);
        return object;
    }

    // Equal bounds make every step the same size, which lets a test list the exact values.
    void SetSteps(float min, float max) {
        listener->ProgressBarSpeedMin = min;
        listener->ProgressBarSpeedMax = max;
    }

    /// Steps frame by frame for `seconds`, recording each newly displayed progress value.
    std::vector<float> Watch(float seconds) {
        std::vector<float> shown;
        // Starts from the value already on display, so a bar that stands still records nothing.
        // Frames without a displayed value are skipped, but a value that returns after such a gap
        // counts as new.
        std::optional<float> last = listener->DisplayedProgress();
        // The cast drops a partial frame at the end.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            Step();
            const auto now = listener->DisplayedProgress();
            if (now && now != last) shown.push_back(*now);
            last = now;
        }
        return shown;
    }

    float BarScale() const { return listener->FullScreenBar->transform().localScale().x; }

    LoadingListener* listener = nullptr;
    engine::Text* textLine = nullptr;
    int finished = 0;
};

TEST_F(LoadingListenerTest, SecondRequestReplacesTheFirstAtOnceAndFinishesOnceAt100) {
    SetSteps(5.0f, 10.0f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 80.0f, "Login & Load Player Data"));
    EXPECT_EQ(controller->GetGameState(), GameState::ON_LOADING);
    EXPECT_TRUE(listener->FullScreenLoading->activeSelf());
    EXPECT_TRUE(controller->showFullScreenLoading);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(80.0f, 100.0f, "Preparing Bus"));
    EXPECT_EQ(listener->FullScreenText(), "Preparing Bus");

    const std::vector<float> shown = Watch(2.0f);
    // Two entries from the end are read below, so a short list must end the test here.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 80.0f) << "the bar starts from the second request's minimum";
    // Steps of 5 to 10 need not land on 100 exactly, for instance 95 + 10, so only a lower bound
    // is checked.
    EXPECT_GE(shown.back(), 100.0f);
    EXPECT_LT(shown[shown.size() - 2], 100.0f);
    EXPECT_EQ(BarScale(), shown.back() / 100.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(controller->GetGameState(), GameState::NOT_STARTED) << "stepped back to the state before loading";
    EXPECT_FALSE(listener->FullScreenLoading->activeSelf());
    EXPECT_FALSE(controller->showFullScreenLoading);
}

TEST_F(LoadingListenerTest, RunBelow100StandsUntilTheNextRequestContinuesFromItsMinimum) {
    SetSteps(10.0f, 10.0f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 50.0f, "Loading Scene"));
    // 50 is not above the maximum of 50, so one more step leads to 60. A run up to 100 differs: it
    // ends on 100 itself.
    EXPECT_EQ(Watch(3.0f), (std::vector<float>{0, 10, 20, 30, 40, 50, 60})) << "stops at the first value above 50";
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(controller->GetGameState(), GameState::ON_LOADING);
    EXPECT_TRUE(listener->FullScreenLoading->activeSelf());
    EXPECT_FLOAT_EQ(BarScale(), 0.6f);

    EventManager::TriggerEvent(UIEvent::FullScreenLoading(50.0f, 80.0f, "Setup Scene"));
    // The bar stands at 60 and drops back to 50, since a request's minimum wins over the value on
    // display.
    EXPECT_EQ(Watch(0.15f).front(), 50.0f);
}

TEST_F(LoadingListenerTest, RequestDuringARunTakesOverFromItsOwnMinimum) {
    SetSteps(10.0f, 10.0f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 100.0f, "Loading Scene"));
    EXPECT_EQ(Watch(0.25f), (std::vector<float>{0, 10}));
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(50.0f, 100.0f, "Setup Scene"));
    // A first run still alive would mix values such as 20 into this series and could finish a
    // second time.
    EXPECT_EQ(Watch(1.5f), (std::vector<float>{50, 60, 70, 80, 90, 100})) << "the first run no longer steps";
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingListenerTest, HideRequestStopsTheRunWithoutFinishing) {
    SetSteps(10.0f, 10.0f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(60.0f, 100.0f, "finishing"));
    Watch(0.25f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(false));
    EXPECT_FALSE(listener->FullScreenLoading->activeSelf());
    EXPECT_FALSE(controller->showFullScreenLoading);
    // From 60 the run needs only four more steps of 0.1 s, so 3 s would have shown a finish had it
    // gone on.
    Watch(3.0f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(controller->GetGameState(), GameState::ON_LOADING) << "the state is left as it is";
}

// The first value is 90. A draw of 10 reaches 100 in the second value; any smaller draw needs a
// third, and two draws of at least 5 always suffice, as 90 + 5 + 5 = 100.
TEST_F(LoadingListenerTest, ShortRunFinishesAfterTwoOrThreeStepsWhateverTheDraws) {
    SetSteps(5.0f, 10.0f);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding the shared generator makes each pass repeatable, so a failing seed can be run
        // again.
        engine::Random::InitState(seed);
        // The counter runs on across passes, so it is cleared for each request.
        finished = 0;
        EventManager::TriggerEvent(UIEvent::FullScreenLoading(90.0f, 100.0f, "finishing"));
        const std::vector<float> shown = Watch(1.0f);
        EXPECT_TRUE(shown.size() == 2 || shown.size() == 3) << "seed " << seed << ": " << shown.size() << " steps";
        EXPECT_EQ(finished, 1) << "seed " << seed;
    }
}

TEST_F(LoadingListenerTest, FullScreenBarRunsOnRealTime) {
    SetSteps(10.0f, 10.0f);
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 100.0f, "Loading Scene"));
    engine::Time::SetTimeScale(0.0f);
    // At 0.1 s a step, half a second leaves room for three values; a wait on the stopped game
    // clock would never end.
    EXPECT_GE(Watch(0.5f).size(), 3u) << "the steps wait real time, not game time";
}

TEST_F(LoadingListenerTest, SmallOverlaysByMode) {
    struct Case {
        LoadingMode mode;
        bool plain, transparent, text;
    };
    const Case cases[] = {
        {LoadingMode::Plain, true, false, false},
        {LoadingMode::PlainTransparent, false, true, false},
        {LoadingMode::Text, false, false, true},
    };
    for (const Case& c : cases) {
        // Opened by hand so that the check below proves that a small overlay request closes it.
        // The overlay from the previous pass is also still open and has to go.
        listener->AdLoading->SetActive(true);
        // A marker that only the Text mode may overwrite.
        textLine->SetText("old");
        EventManager::TriggerEvent(UIEvent::ShowLoading("Checking stamina", c.mode, true, nullptr));
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(listener->PlainLoading->activeSelf(), c.plain) << mode;
        EXPECT_EQ(listener->PlainTransparentLoading->activeSelf(), c.transparent) << mode;
        EXPECT_EQ(listener->TextLoading->activeSelf(), c.text) << mode;
        EXPECT_FALSE(listener->AdLoading->activeSelf()) << mode;
        EXPECT_EQ(textLine->text(), c.text ? "Checking stamina" : "old") << mode;
        EXPECT_EQ(listener->ShownLoading(), c.mode);
    }
    // The last pass left the Text overlay with its message, which this request must not erase.
    EventManager::TriggerEvent(UIEvent::ShowLoading("", LoadingMode::Text, true, nullptr));
    EXPECT_EQ(textLine->text(), "Checking stamina") << "an empty message keeps the line";

    int adCloses = 0;
    listener->AdLoading->SetActive(true);
    listener->AdLoadingCloseBtn->onClick.AddListener([&adCloses] { ++adCloses; });
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    EXPECT_EQ(listener->ShownLoading(), std::nullopt);
    EXPECT_FALSE(listener->AdLoading->activeSelf());
    // Invokes the event directly, so the count stays 0 because the listener is gone and not
    // because the button is hidden.
    listener->AdLoadingCloseBtn->onClick.Invoke();
    EXPECT_EQ(adCloses, 0) << "hiding removes the close button's listeners";
}

}  // namespace
}  // namespace busgame::test
