#include "game/bus/MirrorCamera.hpp"

#include "engine/core/GameObject.hpp"

void MirrorCamera::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) cam = engine::Ref<engine::Camera>(camera);
}

void MirrorCamera::OnEnable() {
    if (controlUpdates) routine = StartRoutine(UpdateInterval());
}

void MirrorCamera::OnDisable() {
    if (routine) StopRoutine(routine);
    routine = {};
}

engine::Routine MirrorCamera::UpdateInterval() {
    // The number is read at each cycle: a right mirror added while active runs its first cycle as
    // number 0, because its number is set after the sequence started.
    for (;;) {
        const bool right = num != 0;
        if (right) co_await engine::NextFrame{};
        if (cam) cam->SetEnabled(true);
        co_await engine::NextFrame{};
        if (cam) cam->SetEnabled(false);
        if (!right) co_await engine::NextFrame{};
    }
}
