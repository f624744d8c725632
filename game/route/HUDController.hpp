// The in-drive HUD on the control rig; so far only what the screenshot tool reads from it.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/input/KeyCode.hpp"

class ScreenShooter;

/// The HUD of the touch controls. It makes its screenshot tool when it starts and lets it read the
/// screenshot key every frame.
class HUDController : public engine::Behaviour {
public:
    std::shared_ptr<ScreenShooter> screenShooter;
    std::shared_ptr<engine::AudioClip> shutterSound;
    engine::KeyCode screenshootKey = engine::KeyCode::H;

    void Start() override;
    void Update() override;
};
