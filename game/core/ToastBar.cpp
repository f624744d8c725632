/*
 * Enabling arms the countdown without resetting its seconds; updates then spend frame time until
 * the remainder is negative and the object goes.
 */
#include "game/core/ToastBar.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

void ToastBar::Awake() { background = GetComponent<engine::Image>(); }

void ToastBar::OnEnable() { startTimer = true; }

void ToastBar::Update() {
    if (!startTimer) {
        return;
    }
    timer -= engine::Time::deltaTime();
    if (timer < 0.0f) {
        startTimer = false;
        engine::Destroy(&gameObject());
    }
}
