// The start scene's component that waits a set time and then loads the next scene.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"

/// When it starts, waits `delay` seconds of game time, then loads `nextScene` in place of the
/// loaded scenes (nothing when it is empty).
class SceneTransitionController : public engine::Behaviour {
public:
    std::string nextScene;
    float delay = 0.0f;

    /// Starts the delayed load again; bound to a button.
    void LoadMain();
    /// The delayed load.
    engine::Routine LoadSceneRoutine();

    void Start() override;
};
