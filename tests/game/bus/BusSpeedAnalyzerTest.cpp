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
    float average;
    float top;
};

TEST_F(BusSpeedAnalyzerTest, ScriptedSpeedTracesGiveTheMeanFromTheFirstMoveAndTheTop) {
    std::vector<float> halting(10, 40.0f);
    halting.insert(halting.end(), 10, 0.0f);
    const std::vector<TraceCase> cases = {
        {"never above 1 km/h", {0.0f, 0.5f, 0.7f, 0.2f}, 0.0f, 0.7f * 1.3f},
        {"standing start not counted", {0.0f, 0.0f, 20.0f, 40.0f}, 30.0f * 1.3f, 40.0f * 1.3f},
        {"halts after moving count as 0", halting, 20.0f * 1.3f, 40.0f * 1.3f},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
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
    bool neverSaved;
    float savedTravel, savedAverage, savedTop, sinceLoad, average, top;
    int minutes, seconds;
    float shownAverage, shownTop;
};

TEST_F(BusSpeedAnalyzerTest, RouteCompletePanelFiguresForFreshAndContinuedCareers) {
    const std::vector<PanelCase> cases = {
        {"halves round to even, up", true, -99.0f, -99.0f, -99.0f, 125.5f, 30.0f, 60.0f, 2, 6, 30.0f, 60.0f},
        {"halves round to even, down", true, -99.0f, -99.0f, -99.0f, 124.5f, 30.0f, 60.0f, 2, 4, 30.0f, 60.0f},
        {"continued adds and averages", false, 100.0f, 50.0f, 80.0f, 20.0f, 30.0f, 60.0f, 2, 0, 40.0f, 80.0f},
        {"continued, faster now", false, 3600.0f, 10.0f, 20.0f, 1.0f, 30.0f, 60.0f, 60, 1, 20.0f, 60.0f},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = CompleteMenuContainer::Compute(c.neverSaved, c.savedTravel, c.savedAverage, c.savedTop,
                                                      c.sinceLoad, c.average, c.top);
        EXPECT_EQ(f.minutes, c.minutes);
        EXPECT_EQ(f.seconds, c.seconds);
        EXPECT_FLOAT_EQ(f.average, c.shownAverage);
        EXPECT_FLOAT_EQ(f.top, c.shownTop);
    }
}

TEST_F(BusSpeedAnalyzerTest, SavingTheDriveKeepsTheTopAndAveragesTheMeanWithTheSavedOne) {
    GameMode::CAREER_MODE->ResetState();
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    auto* analyzer = bus->AddComponent<BusSpeedAnalyzer>();
    for (float kmh : {20.0f, 40.0f}) analyzer->AnalyzeSpeed(kmh / 3.6f / 1.3f);
    GameMode::CAREER_MODE->SetState(nullptr, bus, nullptr, nullptr);
    EXPECT_FLOAT_EQ(GameMode::CAREER_MODE->LastState().avgSpeed, 30.0f);
    EXPECT_FLOAT_EQ(GameMode::CAREER_MODE->LastState().maxSpeed, 40.0f);
    GameMode::CAREER_MODE->LastState().maxSpeed = 90.0f;
    GameMode::CAREER_MODE->LastState().avgSpeed = 50.0f;
    GameMode::CAREER_MODE->SetState(nullptr, bus, nullptr, nullptr);
    EXPECT_FLOAT_EQ(GameMode::CAREER_MODE->LastState().avgSpeed, 40.0f);
    EXPECT_FLOAT_EQ(GameMode::CAREER_MODE->LastState().maxSpeed, 90.0f);
    GameMode::CAREER_MODE->ResetState();
}

}  // namespace
