// End to end over the sample world: the camera key through every mode on the spawned bus, the orbit
// view kept relative to the bus through a whole track switch, and screenshots with their white flash.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/bus/CinematicController.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/Player.hpp"
#include "game/route/UIController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using Mode = VehicleCameraMode;

// Drives from the menus onto the first track and then checks the bus cameras by stepping the game
// frame by frame. Input goes in through simulated keys or direct calls, and results come back from
// the controllers, from drawn pixels and from two event lists that the listeners fill. The
// accessors read the running game's singletons, so the drive must have succeeded before they are
// used. The two picture tests set a small screen before the drive, because their pixel positions
// and thresholds depend on its size.
class VehicleCameraJourneyTest : public MenuSceneFixture {
protected:
    VehicleCameraJourneyTest() {
        // Both listeners capture this and are registered under this fixture's identity. The
        // destructor removes them with the same key, otherwise a later event would write into
        // destroyed vectors.
        EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(
            ListenerIdentity::Of(this),
            [this](const GameplayEvent::VehicleCameraChanged& e) { announced.push_back(e.mode); });
        EventManager::AddListener<GameplayEvent::ScreenshotTaken>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::ScreenshotTaken& e) { shots.push_back(e); });
    }
    ~VehicleCameraJourneyTest() override {
        EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::ScreenshotTaken>(ListenerIdentity::Of(this));
        // The resolution is global state, so it is put back here or the next test would inherit
        // 320 x 180.
        engine::Screen::Reset();
    }

    static RouteSceneController* Route() { return GameController::Instance()->sceneController.get(); }
    static engine::GameObject* Bus() { return GameController::Instance()->playerBus.get(); }
    static ZORVEKVehicleCameraController* Controller() { return ZORVEKVehicleCameraController::Main(); }
    static engine::Transform& CameraTransform() { return Controller()->transform(); }

    // Stops at the first menu step that fails. The wait tests sceneController before it calls
    // Route(), since the controller may not exist yet while the track loads. It gives up after 900
    // steps.
    bool DriveOnto() {
        if (!ReachMainMenu() || !OpenRouteSelection() || !PickRouteAndPressReady()) return false;
        return StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900);
    }

    /// Presses the camera key and lets the switch happen.
    void PressCamera() {
        Keys().Tap(engine::KeyCode::C);
        Step(3);
    }

    /// The camera's rotation in the bus's frame.
    static engine::Quaternion RelativeRotation() {
        // Undoing the bus's rotation first leaves only the camera's angle to it. With the bus at
        // yaw 40 and the camera at yaw 100 the result is 60, and it stays 60 if both turn by the
        // same amount.
        return engine::Quaternion::Inverse(Bus()->transform().rotation()) * CameraTransform().rotation();
    }

    std::vector<Mode> announced;
    std::vector<GameplayEvent::ScreenshotTaken> shots;
};

TEST_F(VehicleCameraJourneyTest, TheCameraKeyGoesThroughEveryModeOnceAndEachShowsTheBus) {
    ASSERT_TRUE(DriveOnto());
    ZORVEKVehicleCameraController* camera = Controller();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr) << "the gameplay scene's main camera draws";
    EXPECT_EQ(camera->totalVehicleCamera, 4) << "the default bus has no upper deck";
    const auto* view = Bus()->GetComponent<engine::VehicleViewConfig>();
    const engine::Vector3 lookAt = view->lookAtPoint->position();

    // The chase camera stands behind the bus at about its view distance, looking towards it.
    const engine::Vector3 fromBus = CameraTransform().position() - lookAt;
    // Only x and z are measured, so the camera's height above the look-at point does not count
    // towards the view distance.
    EXPECT_NEAR(std::hypot(fromBus.x, fromBus.z), view->viewDistance, 1.5f);
    // A negative dot product means behind. With the bus facing +z, a camera offset of (0, 3, -10)
    // gives -10.
    EXPECT_LT(engine::Vector3::Dot(fromBus, Bus()->transform().forward()), 0.0f);

    PressCamera();
    // Once the switch has happened, prevMode holds the mode now in use, so it is what each step of
    // the cycle is checked against.
    EXPECT_EQ(camera->prevMode(), Mode::DriverView);
    EXPECT_LT(engine::Vector3::Distance(CameraTransform().position(), view->driverViewPoint->position()), 0.05f);
    // A dot product of 0.95 between unit vectors allows about 18 degrees of deviation.
    EXPECT_GT(engine::Vector3::Dot(CameraTransform().forward(), Bus()->transform().forward()), 0.95f)
        << "the driver looks ahead";

    PressCamera();
    EXPECT_EQ(camera->prevMode(), Mode::MouseOrbit) << "no deck view point: the key skips the deck view";
    const float orbitDistance = camera->mouseOrbit.m_orbitDistance;
    EXPECT_NEAR(engine::Vector3::Distance(CameraTransform().position(), view->lookAtPoint->position()), orbitDistance, 0.1f);

    PressCamera();
    EXPECT_EQ(camera->prevMode(), Mode::Cinematic_01);
    auto* cinematic = camera->GetComponent<CinematicController>();
    ASSERT_TRUE(cinematic->cameraPlaceHolder) << "the route put the cinematic shots on the bus";
    EXPECT_TRUE(cinematic->StartingCinematic);
    EXPECT_EQ(cinematic->currentIndex, 0);
    EXPECT_GT(engine::Vector3::Dot(CameraTransform().forward(), (lookAt - CameraTransform().position()).normalized()),
              0.99f)
        << "the cinematic camera looks straight at the bus";

    PressCamera();
    EXPECT_EQ(camera->prevMode(), Mode::SmoothFollow) << "the cycle wraps to the chase camera";
    EXPECT_FALSE(cinematic->StartingCinematic);
    // Comparing the whole list checks the order, that each press announced one change, and that
    // reaching the track announced none.
    EXPECT_EQ(announced, (std::vector<Mode>{Mode::DriverView, Mode::MouseOrbit, Mode::Cinematic_01, Mode::SmoothFollow}));
}

TEST_F(VehicleCameraJourneyTest, TheOrbitViewKeepsItsAngleToTheBusThroughATrackSwitch) {
    ASSERT_TRUE(DriveOnto());
    ZORVEKVehicleCameraController* camera = Controller();
    camera->SetCameraMode(Mode::MouseOrbit);
    Step(120);
    // The bus turns just before it reaches the portal; the next track sets it down facing along its road.
    engine::Transform& bus = Bus()->transform();
    bus.SetEulerAngles({0.0f, 40.0f, 0.0f});
    // Any spin left in the body would keep turning the bus away from the yaw just set.
    Bus()->GetComponent<engine::Rigidbody>()->SetAngularVelocity(engine::Vector3::zero());
    // The camera gets one step to follow the new heading. The relative angle and the yaw are both
    // read after it, so they describe the same frame.
    Step();
    const engine::Quaternion relative = RelativeRotation();
    const float yawBefore = bus.eulerAngles().y;
    auto gate = Route()->CurrentSceneData()->GetGate("G-02");
    ASSERT_TRUE(gate && gate->portal);
    bus.SetPosition(gate->portal->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    // The flag is still true from the old track, so it must first be seen to drop. Without this
    // wait the next one would pass at once, before the switch had happened.
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    ASSERT_EQ(Route()->TrackIndex(), 1);
    // DeltaAngle takes the short way round, so 350 to 10 counts as 20 and not 340. The check
    // guards the next one: after a small turn even a camera fixed in the world could stay within 3
    // degrees.
    ASSERT_GT(std::fabs(engine::Mathf::DeltaAngle(yawBefore, bus.eulerAngles().y)), 20.0f)
        << "the switch turned the bus, so a camera that kept its world rotation would be off";
    EXPECT_LT(engine::Quaternion::Angle(RelativeRotation(), relative), 3.0f);
    EXPECT_EQ(camera->prevMode(), Mode::MouseOrbit);
    EXPECT_TRUE(camera->smoothFollow.dynamicFollowVelocity) << "the arrival fade turns the chase camera's dynamic follow on";
}

/// What the driver's seat shows at 320 x 180: the two mirrors' areas and the needles' red pixels.
struct SeatPicture {
    /// Each mirror's picture sampled on the same 4 x 8 grid of its outline.
    std::vector<engine::Color> left, right;
    // The black counts cover the whole inner area, not just the sampled grid. A mirror with a
    // corner behind the camera leaves its pixel count at 0.
    int leftBlack = 0, rightBlack = 0, leftPixels = 0, rightPixels = 0;
    std::vector<std::pair<int, int>> red;
};

// Draws a new frame and copies what it needs out of the screen surface, so an earlier SeatPicture
// can be compared with a later one.
SeatPicture DrawDriverSeat(const ZORVEKVehicleVisualEffects& effects) {
    const engine::Graphics::Surface& screen = engine::Graphics::RenderScreen();
    engine::Camera& camera = *engine::Camera::main();
    SeatPicture seen;
    // Returns the colour grid, adds to the caller's black count and stores the pixel count on the
    // side found by comparing the mirror's address with the left one's.
    auto area = [&](const engine::Renderer& mirror, int& black) {
        // The pixels inside the mirror surface's outline on the screen, a pixel in from its edge.
        const engine::Bounds bounds = mirror.bounds();
        // The limits start inside out, so the first projected corner replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // The three bits of the number choose the signs: corner 5, binary 101, is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 at = bounds.center + engine::Vector3{(corner & 1 ? 1.0f : -1.0f) * bounds.extents().x,
                                                                      (corner & 2 ? 1.0f : -1.0f) * bounds.extents().y,
                                                                      (corner & 4 ? 1.0f : -1.0f) * bounds.extents().z};
            const engine::Vector3 p = camera.WorldToScreenPoint(at);
            // A point at or behind the camera plane has no usable screen position, so the mirror
            // counts as not visible.
            if (p.z <= 0) return std::vector<engine::Color>{};
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        std::vector<engine::Color> grid;
        int n = 0;
        // With y0 = 10.4 and y1 = 20.7 this visits rows 12 to 18, which keeps the frame around the
        // mirror out of the black count.
        for (int y = static_cast<int>(y0) + 2; y < static_cast<int>(y1) - 1; ++y) {
            for (int x = static_cast<int>(x0) + 2; x < static_cast<int>(x1) - 1; ++x) {
                if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) continue;
                const engine::Color32 p = screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
                black += p.r == 0 && p.g == 0 && p.b == 0;
                ++n;
            }
        }
        (&mirror == effects.rearMirrorLeft.get() ? seen.leftPixels : seen.rightPixels) = n;
        // Samples lie at 20, 40, 60 and 80 percent of the width and from 10 to 90 percent of the
        // height. Mirrors of different screen sizes therefore give 32 colours that can be compared
        // pair by pair.
        for (int row = 0; row < 8 && n > 0; ++row) {
            for (int column = 0; column < 4; ++column) {
                const int x = static_cast<int>(x0 + (x1 - x0) * (0.2f + 0.2f * static_cast<float>(column)));
                const int y = static_cast<int>(y0 + (y1 - y0) * (0.1f + 0.8f * static_cast<float>(row) / 7.0f));
                const engine::Color32 p = screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
                grid.push_back({p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1.0f});
            }
        }
        return grid;
    };
    seen.left = area(*effects.rearMirrorLeft, seen.leftBlack);
    seen.right = area(*effects.rearMirrorRight, seen.rightBlack);
    // Rows count up from the bottom, so at 180 high this scans rows 0 to 89.
    for (int y = 0; y < screen.height / 2; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const engine::Color32 p = screen.pixels[static_cast<std::size_t>(y * screen.width + x)];
            if (p.r > 200 && p.g < 60 && p.b < 60) seen.red.emplace_back(x, y);
        }
    }
    return seen;
}

TEST_F(VehicleCameraJourneyTest, TheDriversSeatShowsBothMirrorsLiveAndTheNeedlesTurningWithTheSpeed) {
    engine::Screen::SetResolution(320, 180, false);
    ASSERT_TRUE(DriveOnto());
    GameSettings& settings = *GameController::Instance()->player->settings;
    settings.leftRearView = settings.rightRearView = true;
    GameController::Instance()->uiController->ApplyPlayerSettings();
    PressCamera();
    ASSERT_EQ(Controller()->prevMode(), Mode::DriverView);
    Step(2);
    const auto& effects = *Bus()->GetComponent<ZORVEKVehicleVisualEffects>();
    const SeatPicture still = DrawDriverSeat(effects);

    ASSERT_GT(still.leftPixels, 4) << "the left mirror is on the screen";
    ASSERT_GT(still.rightPixels, 4) << "the right mirror is on the screen";
    EXPECT_EQ(still.leftBlack + still.rightBlack, 0) << "a live mirror shows a picture, not black";
    ASSERT_EQ(still.left.size(), still.right.size());
    float gap = 0.0f;
    for (std::size_t i = 0; i < still.left.size(); ++i) {
        gap += std::fabs(still.left[i].r - still.right[i].r) + std::fabs(still.left[i].g - still.right[i].g) +
               std::fabs(still.left[i].b - still.right[i].b);
    }
    // The gap is the mean, per sample, of the three channel differences added together, so it runs
    // from 0 to 3. A gap of 0.02 is about 5 of 255 levels. The pixel checks above ensure the grid
    // is not empty.
    gap /= static_cast<float>(still.left.size());
    EXPECT_GT(gap, 0.02f)
        << "the left and right mirrors look back at different sides of the road";
    // In the lower half: the speedometer's and rev counter's red needles, over the wheel.
    ASSERT_GT(still.red.size(), 6u) << "the needles are in view";

    // The bus waits at its first stop with its body held; let it go and send it on at 20 m/s.
    Bus()->GetComponent<ZORVEKRigidbodyPause>()->pause = false;
    Step(2);
    Bus()->GetComponent<engine::Rigidbody>()->SetVelocity(Bus()->transform().forward() * 20.0f);
    Step();
    // Confirms that the bus really moves, so an unchanged needle below cannot be put down to a bus
    // that stood still.
    ASSERT_GT(Bus()->GetComponent<engine::VehicleController>()->speed(), 10.0f);
    const SeatPicture moving = DrawDriverSeat(effects);
    ASSERT_GT(moving.red.size(), 6u);
    EXPECT_NE(moving.red, still.red) << "the speedometer's needle turned with the speed";
}

TEST_F(VehicleCameraJourneyTest, AScreenshotHasTheScreensSizeShowsTheBusAndOnlyAStoredOrFailedOneLiftsTheFlash) {
    engine::Screen::SetResolution(320, 180, false);
    ASSERT_TRUE(DriveOnto());
    ASSERT_EQ(CameraFade::CameraFadeObj(), nullptr);
    // Counts the shots before the key press and waits for one more, so an earlier screenshot
    // cannot satisfy the wait.
    auto takeShot = [this] {
        const std::size_t before = shots.size();
        Keys().Tap(engine::KeyCode::H);
        return StepUntil([this, before] { return shots.size() > before; }, 300);
    };

    const long drawnBefore = engine::Graphics::framesDrawn();
    ASSERT_TRUE(takeShot());
    EXPECT_EQ(engine::Graphics::framesDrawn() - drawnBefore, 1) << "the drive draws nothing but the picture's frame";
    EXPECT_FALSE(GameController::Instance()->uiController->dashboardCanvas->activeSelf()) << "the dashboard is hidden";
    const engine::Texture2D& picture = *shots.back().screenshot;
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 180);
    // The chase camera has the bus's body in its livery (the default bus's is light with a red band)
    // in the middle of the lower half of the picture: light or strongly coloured pixels, neither the
    // dark grey road nor the green grass around it.
    int painted = 0;
    // The window is 60 x 70 pixels around the middle column, 4200 in all, of which more than 300
    // must look painted.
    for (int y = 20; y < 90; ++y) {
        for (int x = 130; x < 190; ++x) {
            const engine::Color c = picture.GetPixel(x, y);
            const float brightest = std::max({c.r, c.g, c.b});
            const float spread = brightest - std::min({c.r, c.g, c.b});
            // Red (0.7, 0.1, 0.1) counts through its spread of 0.6 and near-white through its
            // brightness. Grey (0.3, 0.3, 0.3) fails both tests, and green (0.2, 0.6, 0.2) is
            // ruled out by the last condition.
            painted += (spread > 0.25f || brightest > 0.55f) && !(c.g > c.r && c.g > c.b);
        }
    }
    EXPECT_GT(painted, 300) << "the bus shows on the picture";
    ASSERT_NE(CameraFade::CameraFadeObj(), nullptr);
    Step(30);
    EXPECT_FLOAT_EQ(CameraFade::Instance()->OverlayTint().a, 1.0f) << "the white flash covers the screen until told";

    struct Case {
        const char* name;
        TransactionResult result;
        bool lifted;
    };
    // A refused payment keeps the flash; a stored and a failed picture both lift it.
    for (const Case& c : {Case{"out of money", TransactionResult::OutOfMoney, false},
                          Case{"error", TransactionResult::Error, true}, Case{"success", TransactionResult::Success, true}}) {
        SCOPED_TRACE(c.name);
        // A new shot is taken only when no flash is up. The error case thus answers the same shot
        // that was refused for money, and only the success case needs another, which makes the two
        // shots counted at the end.
        if (CameraFade::CameraFadeObj() == nullptr) ASSERT_TRUE(takeShot());
        // The test reports the outcome itself, through the callback that the event carried.
        shots.back().OnComplete(c.result);
        Step();
        EXPECT_EQ(CameraFade::CameraFadeObj() == nullptr, c.lifted);
        EXPECT_EQ(GameController::Instance()->uiController->dashboardCanvas->activeSelf(), c.lifted)
            << "the dashboard comes back with the lifted flash";
    }
    EXPECT_EQ(shots.size(), 2u) << "the kept flash went with the next result";
}

}  // namespace
