// The toll gate of a shipped road track with the game's traffic cars on its lanes: cars coming at the
// lanes' speed from both ends stop before the closed barrier, are held for the service and pass only
// once the arm is open for them.
#include "content/scenes/TrackServices.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/TrackLanes.hpp"
#include "content/templates/TrafficTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/route/TollGate.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {

class TrackServicesTest : public busgame::test::TrafficFixture {
protected:
    /// One car on its way to the gate, and what it did there.
    struct Approach {
        ZORVEKTrafficCar* car = nullptr;
        float way = 1.0f;  // +1 northbound, -1 southbound
        float half = 0.0f;
        float fastest = 0.0f;
        float stood = 0.0f;
        bool served = false;
        bool noseThrough = false, centreThrough = false;
        bool noseClosed = false, centreClosed = false;

        /// Metres the car's front and centre lie beyond the barrier, in its own direction.
        float Nose() const { return (car->transform().position().z - TrackServices::kGateZ) * way + half; }
        float Centre() const { return (car->transform().position().z - TrackServices::kGateZ) * way; }
    };

    TrackServicesTest() {
        TrafficTemplates::Register();
        root = engine::GameObject::Create("Track");
        TrackLanes::Build(root->transform());
        TrackServices::Place(root->transform(), "Toll_Test_01", false);
        manager = root->GetComponentInChildren<engine::TSMainManager>();
        gate = engine::FindObjectOfType<TollGate>();
    }

    Approach& Add(int kind, int lane, int point, float way) {
        const auto templates = TrafficTemplates::All();
        engine::GameObject* object = engine::Instantiate(templates.at(static_cast<std::size_t>(kind)));
        object->GetComponent<ZORVEKTrafficAI>()->allowLaneChanges = false;
        EXPECT_TRUE(object->GetComponent<engine::TSNavigation>()->Place(*manager, lane, point)) << object->name();
        Approach run;
        run.car = object->GetComponent<ZORVEKTrafficCar>();
        run.way = way;
        run.half = object->GetComponent<engine::TSNavigation>()->carDepth * 0.5f;
        runs.push_back(run);
        return runs.back();
    }

    /// One frame, watching every car that has not yet passed the barrier.
    void Watch() {
        std::vector<std::pair<float, float>> before;
        for (const Approach& r : runs) before.emplace_back(r.Nose(), r.Centre());
        engine_.Frame(0.02f);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            Approach& r = runs[i];
            if (r.centreThrough) continue;
            const float speed = r.car->GetSpeed();
            if (r.Nose() > -30.0f && r.Nose() < -8.0f) r.fastest = std::max(r.fastest, speed);
            if (r.Nose() > -8.0f && r.Nose() < 0.0f && speed < 0.05f) r.stood += 0.02f;
            auto* body = r.car->transform().GetChild(0)->gameObject().GetComponent<AIBody>();
            r.served = r.served || std::any_of(gate->carList.begin(), gate->carList.end(),
                                               [body](const auto& held) { return held.get() == body; });
            if (before[i].first < 0.0f && r.Nose() >= 0.0f) {
                r.noseThrough = true;
                r.noseClosed = !gate->isGateOpening;
            }
            if (before[i].second < 0.0f && r.Centre() >= 0.0f) {
                r.centreThrough = true;
                r.centreClosed = !gate->isGateOpening;
            }
        }
    }

    engine::GameObject* root = nullptr;
    engine::TSMainManager* manager = nullptr;
    TollGate* gate = nullptr;
    std::vector<Approach> runs;
};

TEST_F(TrackServicesTest, CarsFromBothEndsStopBeforeTheClosedBarrierAndPassOnlyWhenItOpensForThem) {
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(manager, nullptr);
    // Northbound: a car and a truck queueing behind it on the kerb lane, a car on the inner lane;
    // southbound: a car and a coach behind it. Kinds: 0 sedan, 2 box truck, 3 coach.
    runs.reserve(5);
    Add(0, TrackLanes::NorthKerb, 12, 1.0f);
    Add(2, TrackLanes::NorthKerb, 8, 1.0f);
    Add(0, TrackLanes::NorthInnerNorth, 0, 1.0f);
    Add(0, TrackLanes::SouthNorth, 8, -1.0f);
    Add(3, TrackLanes::SouthNorth, 3, -1.0f);
    for (const Approach& r : runs) ASSERT_LT(r.Nose(), -30.0f) << r.car->gameObject().name();
    engine_.Frame(0.02f);
    EXPECT_EQ(gate->barrierPoints().size(), 3u) << "the three lanes through the gate";

    const auto allThrough = [this] {
        return std::all_of(runs.begin(), runs.end(), [](const Approach& r) { return r.centreThrough; });
    };
    for (int frame = 0; frame < 50 * 40 && !allThrough(); ++frame) Watch();
    for (const Approach& r : runs) {
        SCOPED_TRACE(r.car->gameObject().name() + (r.way > 0.0f ? " northbound" : " southbound"));
        EXPECT_TRUE(r.centreThrough) << "let through";
        EXPECT_FALSE(r.noseClosed) << "its front passed the closed arm";
        EXPECT_FALSE(r.centreClosed) << "it drove through the closed arm";
        EXPECT_TRUE(r.served) << "held by the gate";
        EXPECT_GT(r.stood, 1.5f) << "stood before the barrier for the service";
    }
    EXPECT_GT(runs[0].fastest, 8.5f) << "the first northbound car came at its lane's speed";
    EXPECT_GT(runs[2].fastest, 10.0f) << "the inner lane's car came at its lane's speed";
    EXPECT_GT(runs[3].fastest, 10.0f) << "the first southbound car came at its lane's speed";
    engine_.Frame(0.02f);
    for (int frame = 0; frame < 100; ++frame) engine_.Frame(0.02f);
    EXPECT_TRUE(gate->carList.empty());
    EXPECT_FALSE(gate->isGateOpening) << "closed behind the last car";
}

}  // namespace
