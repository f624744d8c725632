#include "game/core/PopupListener.hpp"

#include "game/core/EventManager.hpp"
#include "game/route/GamePause.hpp"

void PopupListener::Awake() { EventManager::AddListener<UIEvent::ShowPopup>(this, &PopupListener::OnShowPopup); }

void PopupListener::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ShowPopup>(this, &PopupListener::OnShowPopup);
}

void PopupListener::OnShowPopup(const UIEvent::ShowPopup& message) {
    if (!HoldCurrentPopup && message.parameter) {
        // Whether the game is paused is read now: a caller may pause it itself before the popup opens.
        StartRoutine(OpenNextFrame(message.parameter, GamePause::IsPaused()));
    }
    if (message.parameter) {
        HoldCurrentPopup = message.parameter->holdThisPopup;
    }
}

engine::Routine PopupListener::OpenNextFrame(std::shared_ptr<PopupParam> param, bool pausedBefore) {
    co_await engine::NextFrame();
    ::Popup* page = Popup.get();
    if (page == nullptr) {
        co_return;
    }
    page->Setup(*param, pausedBefore);
    if (menusHolder) {
        menusHolder->Goto(page);
    } else {
        page->Show();
    }
}
