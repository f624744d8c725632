/*
 * Turns an object by drag, shifts this transform's height within limits and aims the main camera
 * afterwards. Start skews the projection once and switches on the drag handling that LateUpdate
 * waits for.
 */
#include "game/bus/CameraPanRotation.hpp"

#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"

void CameraPanRotation::Awake() { cam = engine::Ref<engine::Camera>(GetComponent<engine::Camera>()); }

void CameraPanRotation::Start() {
    StartRotation = true;
    if (cam) SetVanishingPoint(*cam, {offsetX, offsetY});
}

float CameraPanRotation::GetInputForAxis(const std::string& axisName) {
    return axisName.empty() ? 0.0f : engine::Input::GetAxis(axisName);
}

void CameraPanRotation::SetVanishingPoint(engine::Camera& camera, engine::Vector2 offset) {
    const engine::Matrix4x4 p = camera.projectionMatrix();
    const float n = camera.nearClipPlane;
    // Inverts p(0,0) = 2n / w to get the near plane's width: n = 0.3 and p(0,0) = 0.5 give 1.2. An
    // offset of 0.25 then moves the edges from -0.6 and 0.6 to -0.85 and 0.35; the width, and so
    // the field of view, is unchanged.
    const float w = 2.0f * n / p(0, 0);
    const float h = 2.0f * n / p(1, 1);
    const float left = -w * 0.5f - offset.x;
    const float bottom = -h * 0.5f - offset.y;
    camera.SetProjectionMatrix(PerspectiveOffCenter(left, left + w, bottom, bottom + h, n, camera.farClipPlane));
}

// The edges are measured on the near plane. Opposite edges, and near and far, must differ because
// their differences are divisors.
engine::Matrix4x4 CameraPanRotation::PerspectiveOffCenter(float left, float right, float bottom, float top,
                                                          float near, float far) {
    engine::Matrix4x4 m;
    m.m.fill(0.0f);
    m(0, 0) = 2.0f * near / (right - left);
    m(0, 2) = (right + left) / (right - left);
    m(1, 1) = 2.0f * near / (top - bottom);
    m(1, 2) = (top + bottom) / (top - bottom);
    m(2, 2) = -(far + near) / (far - near);
    m(2, 3) = -2.0f * far * near / (far - near);
    m(3, 2) = -1.0f;
    return m;
}

void CameraPanRotation::LateUpdate() {
    if (!StartRotation) return;
    // This frame's turn step, not an accumulated angle.
    m_orbitX = GetInputForAxis(horizontalAxis) * RotationSpeed;
    m_orbitY = GetInputForAxis(verticalAxis) * RotationSpeed * 0.25f;
    if (rotatingObject) rotatingObject->transform().Rotate(engine::Vector3::up(), -m_orbitX, engine::Space::Self);
    engine::Vector3 local = transform().localPosition();
    local.y = engine::Mathf::Clamp(local.y + m_orbitY, m_TiltMin, m_TiltMax);
    transform().SetLocalPosition(local);
    // Aimed after the height change, so a main camera on or below this transform looks from its
    // new position.
    engine::Camera* main = engine::Camera::main();
    if (main != nullptr && lookAt) main->transform().LookAt(*lookAt);
}
