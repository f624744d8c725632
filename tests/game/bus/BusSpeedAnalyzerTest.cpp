/*
 * Checks how the mean and top speed of a bus are measured, shown and saved. Speeds go into the
 * analyzer in metres a second and come out in km/h raised by a markup of 1.3; the tests feed it by
 * hand or let it sample a moving body. The figures of the route-complete panel are computed from
 * plain numbers, without an analyzer. The save test works on the shared career mode, so it resets
 * that mode before and after.
 */
#include "game/bus/BusSpeedAnalyzer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/route/CompleteMenuContainer.hpp"
#include "game/route/GameMode.hpp"
#include "support/EngineFixture.hpp"

namespace {

class BusSpeedAnalyzerTest : public busgame::test::EngineFixture {};

struct TraceCase {
    const char* name;
    std::vector<float> kmh;  // one sample a second, before the markup of 1.3
    // Both expected results are in km/h with the markup already in them.
    float average;
    float top;
};

TEST_F(BusSpeedAnalyzerTest, ScriptedSpeedTracesGiveTheMeanFromTheFirstMoveAndTheTop) {
    // Ten samples at 40 and ten at 0 have a mean of 20, which is 26 with the markup; leaving the
    // halts out would give 52.
    std::vector<float> halting(10, 40.0f);
    halting.insert(halting.end(), 10, 0.0f);
    const std::vector<TraceCase> cases = {
        {"never above 1 km/h", {0.0f, 0.5f, 0.7f, 0.2f}, 0.0f, 0.7f * 1.3f},
        {"standing start not counted", {0.0f, 0.0f, 20.0f, 40.0f}, 30.0f * 1.3f, 40.0f * 1.3f},
        {"halts after moving count as 0", halting, 20.0f * 1.3f, 40.0f * 1.3f},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new analyzer for each trace, because the mean and the top build up over the samples it
        // has been given.
        auto* analyzer = engine::GameObject::Create("Bus")->AddComponent<BusSpeedAnalyzer>();
        for (float kmh : c.kmh) analyzer->AnalyzeSpeed(kmh / 3.6f);
        EXPECT_NEAR(analyzer->AverageSpeed(), c.average, 1e-3f);
        EXPECT_NEAR(analyzer->MaxSpeed(), c.top, 1e-3f);
    }
}

TEST_F(BusSpeedAnalyzerTest, ItSamplesTheMovingBusOnceASecondOfGameTime) {
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    auto* body = bus->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Switched off, so that the velocity set in the loop is what moves the body.
    bus->AddComponent<engine::VehicleController>()->SetEnabled(false);
    auto* analyzer = bus->AddComponent<BusSpeedAnalyzer>();
    // Parked for the first 2.5 s (samples at 1 and 2 s are not counted), then 10 m/s.
    for (int frame = 0; frame < 60 * 5 + 30; ++frame) {
        body->SetVelocity({0.0f, 0.0f, frame < 150 ? 0.0f : 10.0f});
        Step();
    }
    // Samples at 3, 4 and 5 s: 10 m/s is 46.8 km/h with the markup.
    EXPECT_NEAR(analyzer->AverageSpeed(), 46.8f, 0.01f);
    EXPECT_NEAR(analyzer->MaxSpeed(), 46.8f, 0.01f);
}

struct PanelCase {
    const char* name;
    float travel, average, top;
    int minutes, seconds;
};

TEST_F(BusSpeedAnalyzerTest, RouteCompletePanelRoundsTheTravelTimeHalvesToEven) {
    // 125.5 s becomes 126, shown as 2:06, and 124.5 s becomes 124, shown as 2:04, where rounding
    // halves up would give 2:05. Minutes are not carried into hours.
    const std::vector<PanelCase> cases = {
        {"halves round to even, up", 125.5f, 30.0f, 60.0f, 2, 6},
        {"halves round to even, down", 124.5f, 30.0f, 60.0f, 2, 4},
        {"an hour and a second", 3601.0f, 20.0f, 60.0f, 60, 1},
        {"under a minute", 59.4f, 0.0f, 1.0f, 0, 59},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = CompleteMenuContainer::Compute(c.travel, c.average, c.top);
        EXPECT_EQ(f.minutes, c.minutes);
        EXPECT_EQ(f.seconds, c.seconds);
        EXPECT_FLOAT_EQ(f.average, c.average);
        EXPECT_FLOAT_EQ(f.top, c.top);
    }
}

TEST_F(BusSpeedAnalyzerTest, SavingTheDriveKeepsTheTopAndAveragesTheMeanWithTheSavedOne) {
    GameMode* mode = GameMode::CAREER_MODE;
    mode->ResetState();
    mode->Enter();
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    auto* analyzer = bus->AddComponent<BusSpeedAnalyzer>();
    // Divided by the markup beforehand, so that the analyzer arrives at 20 and 40 km/h: mean 30,
    // top 40.
    for (float kmh : {20.0f, 40.0f}) analyzer->AnalyzeSpeed(kmh / 3.6f / 1.3f);
    mode->SetState(nullptr, bus, nullptr, nullptr);
    mode->SetState(nullptr, bus, nullptr, nullptr);
    EXPECT_FLOAT_EQ(mode->LastState().avgSpeed, 30.0f) << "a new route: this drive's mean alone";
    EXPECT_FLOAT_EQ(mode->LastState().maxSpeed, 40.0f);

    // A continued career: the drive's mean is averaged with the one saved before it, once, however
    // often the drive is saved.
    mode->LastState().worldPosition = {10.0f, 0.0f, 5.0f};
    mode->LastRoute().trackIndex = 1;
    mode->LastState().maxSpeed = 90.0f;
    mode->LastState().avgSpeed = 50.0f;
    // Entering again makes the 50 set above the saved mean, so a save gives (50 + 30) / 2 = 40.
    // Averaging anew at each save would give 35 on the second one.
    mode->Enter();
    for (int save = 0; save < 3; ++save) {
        mode->SetState(nullptr, bus, nullptr, nullptr);
        EXPECT_FLOAT_EQ(mode->LastState().avgSpeed, 40.0f) << "save " << save;
        EXPECT_FLOAT_EQ(mode->LastState().maxSpeed, 90.0f);
    }
    mode->ResetState();
}

}  // namespace
