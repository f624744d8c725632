// The name tag over another player's car: where it shows, when it hides, and when it goes.
#include "game/extras/PlayerStats.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace {

// The fixture puts a car 20 units in front of the camera, hands it to a name tag as target and
// runs one frame, so each test starts with a tag that is already placed. The tests then move,
// switch off or destroy the car and read the tag's position, its group's alpha and its callback.
class PlayerStatsTest : public busgame::test::EngineFixture {
protected:
    PlayerStatsTest() {
        engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
        // The name tag is never handed this camera, so the object has to be marked as the main
        // one.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        canvas = engine::GameObject::Create("Canvas");
        car = engine::GameObject::Create("RemoteCar");
        car->transform().SetPosition({0.0f, 0.0f, 20.0f});
        engine::GameObject* tagObject = engine::GameObject::Create("NameTag");
        group = tagObject->AddComponent<engine::CanvasGroup>();
        tag = tagObject->AddComponent<PlayerStats>();
        tag->PlayerNameText = engine::Ref<engine::Text>(
            engine::GameObject::Create("Name", &tagObject->transform())->AddComponent<engine::Text>());
        tag->_characterControllerHeight = 2.0f;
        tag->SetTarget(canvas->transform(), car->transform(), "Rina", "u-42");
        Step();
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* car = nullptr;
    engine::CanvasGroup* group = nullptr;
    PlayerStats* tag = nullptr;
};

TEST_F(PlayerStatsTest, TheTagShowsTheNicknameOverTheCarOnlyWhileTheCarIsInFront) {
    EXPECT_EQ(tag->PlayerNameText->text(), "Rina");
    EXPECT_EQ(tag->transform().parent(), &canvas->transform());
    // The height of 2 is added in the world, before projection, and the 30 on the screen, after
    // it. The screen offset therefore stays the same however far away the car is.
    const engine::Vector3 expected = camera->WorldToScreenPoint({0.0f, 2.0f, 20.0f}) + engine::Vector3{0.0f, 30.0f, 0.0f};
    EXPECT_NEAR(tag->transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(tag->transform().position().y, expected.y, 1e-3f);
    EXPECT_EQ(group->alpha, 1.0f);

    struct Case {
        engine::Vector3 car;
        bool active;
        float alpha;
    } cases[] = {
        {{0.0f, 0.0f, -20.0f}, true, 0.0f},  // behind the camera
        {{20.0f, 0.0f, 0.0f}, true, 0.0f},   // beside it
        {{5.0f, 0.0f, 30.0f}, true, 1.0f},   // in front again
        {{5.0f, 0.0f, 30.0f}, false, 0.0f},  // switched off in front of the camera
        {{5.0f, 0.0f, 30.0f}, true, 1.0f},
    };
    // The cases share one car and run in order, so each hidden state is followed by a check that
    // the tag can come back. It hides through alpha alone.
    for (const Case& c : cases) {
        car->transform().SetPosition(c.car);
        car->SetActive(c.active);
        Step();
        EXPECT_EQ(group->alpha, c.alpha) << c.car.x << " " << c.car.z << " active " << c.active;
    }
}

TEST_F(PlayerStatsTest, TheTagGoesWithItsCarAndSaysSo) {
    int told = 0;
    // Adds 1 for the right tag and 100 for another, so a total of 1 proves both a single call and
    // the right argument.
    tag->OnDestroyed = [&](PlayerStats& gone) { told += &gone == tag ? 1 : 100; };
    // The raw pointer would dangle once the tag is gone; the Ref turns false instead and can still
    // be tested.
    const engine::Ref<PlayerStats> alive(tag);
    engine::Destroy(car);
    Step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(told, 1);
}

}  // namespace
