/*
 * Reads axes for the modes, treating an unnamed axis as idle.
 */
#include "game/bus/CameraMode.hpp"

#include "engine/input/Input.hpp"

float CameraMode::GetInputForAxis(std::string_view axisName) {
    if (axisName.empty()) return 0.0f;
    return engine::Input::GetAxis(axisName);
}
