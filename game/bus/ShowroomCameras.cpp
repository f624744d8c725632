/*
 * Moves and aligns cameras and billboards by writing to their transforms and clipping planes each
 * frame or on slider events. A ZoomSlider passes its value straight to CameraZoom::Zoom, and when
 * disabled hands over to ResetZoom, whose routine brings the camera back step by step. The
 * look-around, clipping and billboard components work independently of these.
 */
#include "game/bus/ShowroomCameras.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"

using engine::Mathf;

float CameraRotation::GetInputForAxis(const std::string& axisName) {
    return axisName.empty() ? 0.0f : engine::Input::GetAxis(axisName);
}

void CameraRotation::LateUpdate() {
    inputX = GetInputForAxis(horizontalAxis) * rotateSpeed;
    inputY = GetInputForAxis(verticalAxis) * rotateSpeed;
    if (inputX == 0.0f && inputY == 0.0f) return;
    // Vertical input is subtracted and horizontal input added. With a pitch of 9 and an inputY of
    // -3 the sum is 12, which the default limit cuts to 10.
    localOrbitX = Mathf::Clamp(localOrbitX - inputY, minRotAngle.x, maxRotAngle.x);
    localOrbitY = Mathf::Clamp(localOrbitY + inputX, minRotAngle.y, maxRotAngle.y);
    transform().SetLocalRotation(engine::Quaternion::Euler(localOrbitX, localOrbitY, 0.0f));
}

void CameraZoom::Zoom(float z) {
    engine::Vector3 local = transform().localPosition();
    local.z = z;
    transform().SetLocalPosition(local);
}

void CameraZoom::OnEnable() { Zoom(defaultPosZ); }

void CameraZoom::ResetZoom() {
    // An inactive object needs no gradual return, since OnEnable puts it at the default distance
    // anyway.
    if (!gameObject().activeInHierarchy()) return;
    // Two returns running together would both write the position, so the earlier one is stopped
    // first.
    if (return_) StopRoutine(*return_);
    return_ = StartRoutine(ReturnToDefault());
}

engine::Routine CameraZoom::ReturnToDefault() {
    const engine::Vector3 start = transform().localPosition();
    const engine::Vector3 end{start.x, start.y, defaultPosZ};
    float lastT = 0.0f;
    while (lastT < 1.0f) {
        // Progress is the current z as a share of the default. From 7 towards 14 the first step
        // gives t = 0.5 and z = 10.5, the next 0.75 and 12.25. From 20, t exceeds 1, is clamped,
        // and the camera lands on 14 in one step.
        const float t = defaultPosZ != 0.0f ? transform().localPosition().z / defaultPosZ : 0.0f;
        transform().SetLocalPosition(start + (end - start) * Mathf::Clamp01(t));
        lastT = t;
        co_await engine::NextFrame();
    }
    Zoom(defaultPosZ);
}

void ZoomSlider::Awake() {
    cameraZoom = engine::Ref<CameraZoom>(engine::FindObjectOfType<CameraZoom>(true));
    slider = engine::Ref<engine::Slider>(GetComponent<engine::Slider>());
}

void ZoomSlider::ChangeCameraZoom(float value) {
    if (cameraZoom) cameraZoom->Zoom(value);
}

void ZoomSlider::OnEnable() {
    if (!slider) return;
    listener_ = slider->onValueChanged.AddListener([this](float value) { ChangeCameraZoom(value); });
}

void ZoomSlider::OnDisable() {
    // The listener goes before the slider is set back; otherwise that change would move the camera
    // at once and leave ResetZoom nothing to do gradually.
    if (slider && listener_) slider->onValueChanged.RemoveListener(*listener_);
    listener_.reset();
    if (!cameraZoom) return;
    if (slider) slider->SetValue(cameraZoom->defaultPosZ);
    cameraZoom->ResetZoom();
}

void TransparentFXCamera::Start() { cam = engine::Ref<engine::Camera>(GetComponent<engine::Camera>()); }

void TransparentFXCamera::LateUpdate() {
    engine::Camera* main = engine::Camera::main();
    if (!cam || main == nullptr) return;
    cam->nearClipPlane = main->nearClipPlane;
    cam->farClipPlane = main->farClipPlane;
}

void CameraFacingBillboard::Start() {
    if (!m_Camera) m_Camera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void CameraFacingBillboard::Update() {
    if (!m_Camera) return;
    const engine::Transform& camera = m_Camera->transform();
    // Aiming along the camera's forward direction, not at its position, keeps billboards parallel
    // to the view wherever they stand.
    transform().LookAt(transform().position() + camera.forward(), camera.up());
}
