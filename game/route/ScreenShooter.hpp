// The screenshot tool of the drive: hides the dashboard, captures the next drawn frame, flashes white
// with the shutter sound and hands the picture to whoever listens.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/TransactionResult.hpp"

class HUDController;

/// Owned by the HUD, which makes it when it starts and calls HandleInput every frame. A screenshot's
/// sequence runs on the persistent game controller and keeps the shooter alive, so it is not cut short
/// when the HUD goes away. The white flash stays up until a listener of
/// `GameplayEvent::ScreenshotTaken` reports back: `Success`, `Error` or OnError lift it; `OutOfMoney`
/// keeps it.
class ScreenShooter : public std::enable_shared_from_this<ScreenShooter> {
public:
    explicit ScreenShooter(HUDController& controller);

    engine::Ref<HUDController> controller;
    std::shared_ptr<engine::Texture2D> _lastTakenScreenshot;
    bool isHUDInvisible = false;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> shutterSound;

    /// On release of the HUD's screenshot key: hides the dashboard and starts TakeScreenshot at the
    /// screen's size.
    void HandleInput();
    /// The timed sequence; it keeps the shooter alive while it runs.
    engine::Routine TakeScreenshot(int width, int height);
    void SaveScreenshot();
    void FadeInEffect();
    void FadeOutEffect();
};
