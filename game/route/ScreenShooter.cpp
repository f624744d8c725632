#include "game/route/ScreenShooter.hpp"

#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/math/Geometry.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/UIController.hpp"

namespace {
/// Seconds of game time the white flash takes to cover the screen.
constexpr float kFlashSeconds = 0.2f;
}  // namespace

ScreenShooter::ScreenShooter(HUDController& owner) : controller(&owner), shutterSound(owner.shutterSound) {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->uiController) {
        audioSource = engine::Ref<engine::AudioSource>(gc->uiController->GetComponent<engine::AudioSource>());
    }
}

void ScreenShooter::HandleInput() {
    if (!controller || !engine::Input::GetKeyUp(controller->screenshootKey)) return;
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return;
    if (gc->uiController) gc->uiController->DisplayHUDDashboard(false);
    isHUDInvisible = true;
    gc->StartChildRoutine(TakeScreenshot(engine::Screen::width(), engine::Screen::height()));
}

engine::Routine ScreenShooter::TakeScreenshot(int width, int height) {
    // Held in the sequence's own frame (not as a parameter), so it goes when the sequence ends or stops.
    const std::shared_ptr<ScreenShooter> self = shared_from_this();
    co_await engine::NextFrame();
    // Only a plain pointer in the awaited condition: g++ 12 may destroy a co_await's temporaries twice.
    ScreenShooter* shooter = self.get();
    co_await engine::WaitUntil([shooter] { return shooter->isHUDInvisible; });
    co_await engine::WaitForEndOfFrame();
    auto picture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, true);
    picture->name = "Screenshot";
    picture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture->Apply();
    self->_lastTakenScreenshot = picture;
    self->FadeInEffect();
    float shutterSeconds = 0.0f;
    if (self->shutterSound && self->audioSource) {
        self->audioSource->PlayOneShot(self->shutterSound);
        shutterSeconds = self->shutterSound->length();
    }
    co_await engine::WaitForSeconds(shutterSeconds);
    self->SaveScreenshot();
}

void ScreenShooter::FadeInEffect() {
    if (controller) {
        if (auto* rig = controller->GetComponent<engine::TouchInputRig>()) rig->rig.SetSwitchState("TouchZone", true);
    }
    CameraFade::CameraFadeAdd(engine::Texture2D::whiteTexture());
    CameraFade::CameraFadeTo(1.0f, kFlashSeconds);
}

void ScreenShooter::SaveScreenshot() {
    std::shared_ptr<ScreenShooter> self = shared_from_this();
    // A picture that could not be stored lifts the flash as a stored one does, so the player is never
    // left looking at a white screen; only a refused payment keeps it.
    auto onComplete = [self](TransactionResult result) {
        if (result != TransactionResult::OutOfMoney) self->FadeOutEffect();
    };
    auto onError = [self] { self->FadeOutEffect(); };
    EventManager::TriggerEvent(GameplayEvent::ScreenshotTaken(_lastTakenScreenshot.get(), onComplete, onError));
}

void ScreenShooter::FadeOutEffect() {
    CameraFade::CameraFadeDestroy();
    isHUDInvisible = false;
    // Nothing else brings the dashboard and the controls back after a picture: without this the
    // player would drive on with no pause button, pedals or dashboard.
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->uiController) gc->uiController->DisplayHUDDashboard(true);
}
