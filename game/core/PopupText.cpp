#include "game/core/PopupText.hpp"

#include "engine/core/GameObject.hpp"

void PopupText::Show(const std::string& msg, float lifeTime) {
    if (displayText) {
        displayText->SetText(msg);
    }
    gameObject().SetActive(true);
    pendingHide_ = StartRoutine(HideAfter(lifeTime));
}

void PopupText::OnDisable() { StopRoutine(pendingHide_); }

engine::Routine PopupText::HideAfter(float lifeTime) {
    co_await engine::WaitForSecondsRealtime(lifeTime);
    gameObject().SetActive(false);
}
