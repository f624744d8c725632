// The panning showroom camera of the menu scene: turns the shown bus by drag and shows it off-centre.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Matrix4x4.hpp"

/// The showroom camera's pan; the title flow starts it each time the main menu opens. Its projection
/// is shifted once when it starts and is not recomputed when the screen's shape changes.
class CameraPanRotation : public engine::Behaviour {
public:
    float RotationSpeed = 0.2f;
    engine::Ref<engine::Transform> lookAt;
    engine::Ref<engine::GameObject> rotatingObject;
    float m_TiltMax = 4.0f;
    float m_TiltMin = -1.0f;
    engine::Ref<engine::Camera> cam;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float m_orbitX = 0.0f;
    float m_orbitY = 0.0f;
    float offsetX = 0.25f;
    float offsetY = 0.0f;
    /// True turns the drag handling on.
    bool StartRotation = false;

    /// Shifts the camera's vanishing point by `offset` near-plane units, keeping its field of view.
    static void SetVanishingPoint(engine::Camera& camera, engine::Vector2 offset);
    static engine::Matrix4x4 PerspectiveOffCenter(float left, float right, float bottom, float top, float near,
                                                  float far);
    static float GetInputForAxis(const std::string& axisName);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
