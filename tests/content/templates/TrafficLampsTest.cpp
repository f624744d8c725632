// The shipped traffic vehicles' lamps as a player sees them at night: drawn by a real camera, the head
// lamps shine warm white, the rear lamp glows red and brightens while the car brakes, the signal on the
// side of a turn blinks amber, and every glass is dark once the morning puts the lamps out.
#include "content/templates/TrafficTemplates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/GameController.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"
#include "game/world/DayNightController.hpp"
#include "support/CameraPicture.hpp"

namespace {

using busgame::test::TrafficFixture;
using Lamp = ZORVEKTrafficCar::LightType;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class TrafficLampsTest : public TrafficFixture {
protected:
    TrafficLampsTest() {
        TrafficTemplates::Register();
        // A long straight road, and a short one that ends in a left turn onto a cross road.
        engine::TSLaneBuilder b;
        b.AddLane(Straight(0, 0, 600));
        const int approach = b.AddLane(Straight(40, 0, 60));
        const int cross = b.AddLane({{32, 0, 72}, {-100, 0, 72}});
        b.Connect(approach, cross, engine::TSConnectorDirection::Left);
        lanes = MakeManager(b.Build());

        // 22:00 under the route's sky: no sun, the night's ambient light, the clock's night switch.
        auto* sky = engine::GameObject::Create("Sky")->AddComponent<engine::SkyDome>();
        sky->Cycle.Hour = 22.0f;
        engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50, 30, 0});
        auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        clock = engine::GameObject::Create("DayNight")->AddComponent<DayNightController>();
        game->todController = engine::Ref<DayNightController>(clock);
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        Run(0.02f);
    }
    ~TrafficLampsTest() override {
        engine::RenderTexture::SetActive(nullptr);
        DayNightController::isLightTurnedOn = false;
    }

    ZORVEKTrafficCar* Spawn(const std::string& name, int lane, int point) {
        engine::GameObject* object = engine::Instantiate(engine::Resources::LoadTemplate("Traffic/" + name));
        EXPECT_TRUE(object->GetComponent<engine::TSNavigation>()->Place(*lanes, lane, point)) << name;
        return object->GetComponent<ZORVEKTrafficCar>();
    }

    /// Draws the car from 3 m ahead of its front (or behind its back), level with its lamps.
    void Draw(const ZORVEKTrafficCar& car, bool front) {
        const engine::Transform& t = car.transform();
        const engine::Renderer& lamp = front ? *car.headLight : *car.brakeLight;
        const engine::Vector3 at = lamp.bounds().center;
        camera->transform().SetPosition(at + t.forward() * (front ? 3.0f : -3.0f) + engine::Vector3(0, 0.3f, 0));
        camera->transform().LookAt(at);
        picture.emplace(busgame::test::DrawCamera(*camera, kWidth, kHeight));
    }

    /// The mean colour drawn over the middle of the lamp's outline in the last picture.
    engine::Color Seen(const engine::Renderer& lamp) const {
        const engine::Bounds b = lamp.bounds();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 e = b.extents();
            const engine::Vector3 p = camera->WorldToViewportPoint(
                b.center + engine::Vector3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z});
            x0 = std::min(x0, p.x * kWidth), x1 = std::max(x1, p.x * kWidth);
            y0 = std::min(y0, p.y * kHeight), y1 = std::max(y1, p.y * kHeight);
        }
        // The middle half, so that neither the body round the glass nor a neighbouring lamp counts.
        const int left = static_cast<int>(x0 + (x1 - x0) * 0.25f), right = static_cast<int>(x1 - (x1 - x0) * 0.25f);
        const int bottom = static_cast<int>(y0 + (y1 - y0) * 0.25f), top = static_cast<int>(y1 - (y1 - y0) * 0.25f);
        engine::Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = std::max(bottom, 0); y <= std::min(top, kHeight - 1); ++y) {
            for (int x = std::max(left, 0); x <= std::min(right, kWidth - 1); ++x) {
                const engine::Color c = picture->GetPixel(x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
                ++n;
            }
        }
        EXPECT_GT(n, 0) << lamp.gameObject().name() << " is in the picture";
        return n > 0 ? engine::Color{sum.r / n, sum.g / n, sum.b / n, 1} : engine::Color{0, 0, 0, 1};
    }

    static bool WarmWhite(engine::Color c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.6f && c.b <= c.r; }
    static bool BrightRed(engine::Color c) { return c.r > 0.85f && c.g < 0.2f && c.b < 0.2f; }
    static bool DimRed(engine::Color c) { return c.r > 0.25f && c.r < 0.6f && c.g < 0.1f && c.b < 0.1f; }
    static bool Amber(engine::Color c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.75f && c.b < 0.2f; }
    static bool Dark(engine::Color c) { return std::max({c.r, c.g, c.b}) < 0.15f; }

    engine::TSMainManager* lanes = nullptr;
    DayNightController* clock = nullptr;
    engine::Camera* camera = nullptr;
    std::optional<engine::Texture2D> picture;
};

TEST_F(TrafficLampsTest, AtNightHeadLampsShineAndTheRearLampBrightensRedWhileTheCarBrakes) {
    ASSERT_TRUE(DayNightController::isLightTurnedOn) << "22:00 is night for the clock";
    for (const char* name : {"Car_Sedan_A", "Car_Hatch_B", "Truck_Box_C", "Coach_D", "Motor_E"}) {
        SCOPED_TRACE(name);
        ZORVEKTrafficCar* car = Spawn(name, 0, 2);
        Run(1.0f);
        ASSERT_GT(car->GetSpeed(), 2.0f) << "drives on its lane";
        Draw(*car, true);
        EXPECT_TRUE(WarmWhite(Seen(*car->headLight))) << "head lamps lit";
        EXPECT_TRUE(Dark(Seen(*car->leftSignal)) && Dark(Seen(*car->rightSignal))) << "no signal on a straight road";
        Draw(*car, false);
        if (car->Type == ZORVEKTrafficCar::CarType::BUS) {
            EXPECT_TRUE(Dark(Seen(*car->brakeLight))) << "a coach's night lamps are its head lamps alone";
        } else {
            EXPECT_TRUE(DimRed(Seen(*car->brakeLight))) << "the rear lamp glows with the city light";
        }

        // The car brakes (held as the toll gate holds one): the rear lamp shines full red.
        for (int i = 0; i < 80; ++i) {
            car->ForceBrake();
            Run(0.02f);
        }
        ASSERT_LT(car->GetSpeed(), 2.0f) << "brakes";
        Draw(*car, false);
        EXPECT_TRUE(BrightRed(Seen(*car->brakeLight))) << "brake lamp lit";

        // Morning while braking, then the brake let go: every lamp of the car is dark glass.
        clock->TurnLight(false);
        Run(2.5f);
        ASSERT_GT(car->GetSpeed(), 2.0f) << "drives on";
        Draw(*car, true);
        EXPECT_TRUE(Dark(Seen(*car->headLight))) << "head lamps out";
        Draw(*car, false);
        EXPECT_TRUE(Dark(Seen(*car->brakeLight))) << "rear lamp out";
        clock->TurnLight(true);
        engine::DestroyImmediate(&car->gameObject());
    }
}

TEST_F(TrafficLampsTest, BeforeATurnTheSignalOnThatSideBlinksAmberAndStopsAfterIt) {
    ZORVEKTrafficCar* car = Spawn("Car_Hatch_B", 1, 1);
    ASSERT_TRUE(RunUntil(8.0f, [&] { return car->GetLightStatus(Lamp::LeftSignal); })) << "the turn is signalled";
    Draw(*car, true);
    EXPECT_TRUE(Amber(Seen(*car->leftSignal))) << "left signal lit";
    EXPECT_TRUE(Dark(Seen(*car->rightSignal)));
    EXPECT_TRUE(WarmWhite(Seen(*car->headLight)));
    // In the dark half of the blink that follows the lamp is out.
    Run(0.3f);
    Draw(*car, true);
    EXPECT_TRUE(Dark(Seen(*car->leftSignal))) << "blinks";

    ASSERT_TRUE(RunUntil(15.0f, [&] { return car->navigation()->currentLane == 2; })) << "turns onto the cross road";
    Run(0.5f);
    Draw(*car, true);
    EXPECT_TRUE(Dark(Seen(*car->leftSignal))) << "the signal stops once the car is round";
}

}  // namespace
