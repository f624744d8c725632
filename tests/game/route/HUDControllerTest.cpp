// The HUD's opacity states (key V), the disabled state, the horn tint and the camera counter.
#include "game/route/HUDController.hpp"

#include <gtest/gtest.h>

#include "DriveUiFixture.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/GameSettings.hpp"

namespace {

// Adds the V key and a steering choice to the drive interface. The steering has to be chosen
// before BuildInterface, as the tests do.
class HUDControllerTest : public DriveUiFixture {
protected:
    void PressV() {
        Keys().Tap(engine::KeyCode::V);
        // Leaves two frames for the tap to be read and its effects applied before anything is
        // checked.
        Step(2);
    }
    /// Steering by tilt: the horn button is shown and takes the states' opacities.
    void UseTiltSteering() {
        // The player's steerID has to match a record in the catalogue; without one the steering
        // counts as the wheel.
        gc->database->LoadCatalogue(R"({"steers": [{"id": "wheel", "mode": 0}, {"id": "tilt", "mode": 1}]})");
        gc->player->settings->steerID = "tilt";
    }
};

// Starts in NORMAL and presses V three times, which must lead back to NORMAL with the first values
// restored.
TEST_F(HUDControllerTest, KeyVCyclesNormalLowInvisibleAndBackWithTheMinimapShownAgain) {
    UseTiltSteering();
    BuildInterface();
    ASSERT_EQ(hud->hudState, HUDState::NORMAL);
    EXPECT_FLOAT_EQ(wheel->neutral.color.a, 1.0f);
    EXPECT_FLOAT_EQ(wiper->neutral.color.a, 0.64f);
    EXPECT_FLOAT_EQ(accel->pressed.scale, 1.25f);
    EXPECT_FLOAT_EQ(hud->cameraButtonText->color().a, 0.64f);

    struct Expected {
        HUDState* state;
        float sprite;
        bool minimapShown;
        float minimapOpacity;
    };
    // INVISIBLE hides the minimap but leaves its opacity at the 0.43 of LOW; only NORMAL brings
    // back 1.
    const Expected cycle[] = {{HUDState::LOW, 0.22f, true, 0.43f},
                              {HUDState::INVISIBLE, 0.0f, false, 0.43f},
                              {HUDState::NORMAL, 1.0f, true, 1.0f}};
    for (const Expected& expected : cycle) {
        PressV();
        ASSERT_EQ(hud->hudState, expected.state);
        EXPECT_FLOAT_EQ(wheel->neutral.color.a, expected.sprite);
        EXPECT_FLOAT_EQ(horn->neutral.color.a, expected.sprite) << "the horn follows the states with tilt steering";
        EXPECT_EQ(hud->minimapUi->IsShown(), expected.minimapShown);
        EXPECT_FLOAT_EQ(hud->minimapUi->Opacity(), expected.minimapOpacity);
    }
    EXPECT_FLOAT_EQ(accel->pressed.scale, 1.25f) << "back in normal the pressed pedals grow again";
    // Only the pedals grow when pressed; the wheel keeps its size.
    EXPECT_FLOAT_EQ(wheel->pressed.scale, 1.0f);
}

TEST_F(HUDControllerTest, TheDisabledStateHidesTheControlsAndIgnoresV) {
    BuildInterface();
    hud->SetState(HUDState::DISABLED);
    EXPECT_FALSE(hud->dynamicController->activeSelf());
    EXPECT_FALSE(hud->visibilityButton->activeSelf());
    EXPECT_FALSE(hud->minimapUi->IsShown());
    // DISABLED is not part of the cycle, so no number of presses may lead out of it. Only SetState
    // does.
    PressV();
    PressV();
    EXPECT_EQ(hud->hudState, HUDState::DISABLED);
    EXPECT_FALSE(hud->dynamicController->activeSelf());

    hud->SetState(HUDState::NORMAL);
    EXPECT_TRUE(hud->dynamicController->activeSelf()) << "the end of a drop-off brings the controls back";
    EXPECT_TRUE(hud->minimapUi->IsShown());
}

TEST_F(HUDControllerTest, WithWheelSteeringTheHornStaysHiddenInEveryState) {
    BuildInterface();  // the test catalogue has no steering records: the kind reads as the wheel
    // The unusual red, green and blue values show that the horn takes this very colour, not just
    // any with an alpha of zero.
    hud->hideColor = engine::Color{0.2f, 0.3f, 0.4f, 0.0f};
    // NORMAL comes twice so that the return from INVISIBLE is covered too.
    for (HUDState* state : {HUDState::NORMAL, HUDState::LOW, HUDState::INVISIBLE, HUDState::NORMAL}) {
        hud->SetState(state);
        EXPECT_EQ(horn->neutral.color, hud->hideColor);
    }
}

TEST_F(HUDControllerTest, TheCameraCounterCountsTheReachableModes) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    // The camera has to exist before the interface is built, since the counter is first filled in
    // when the interface starts.
    auto* cameras = camera->AddComponent<ZORVEKVehicleCameraController>();
    cameras->totalVehicleCamera = 5;
    BuildInterface();
    EXPECT_EQ(hud->cameraButtonText->text(), "1/5") << "set when the interface starts";
    using M = VehicleCameraMode;
    // The number shown is a mode's place among the reachable ones, not its enum value. A value
    // outside them, such as 7, shows 0.
    const std::pair<M, const char*> cases[] = {
        {M::DeckView, "3/5"}, {M::MouseOrbit, "4/5"}, {M::SmoothFollow, "1/5"}, {static_cast<M>(7), "0/5"}};
    for (const auto& [mode, shown] : cases) {
        hud->SetCameraState(mode);
        EXPECT_EQ(hud->cameraButtonText->text(), shown);
    }
}

}  // namespace
