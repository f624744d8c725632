#include "game/core/PopupListener.hpp"

#include "game/core/EventManager.hpp"

void PopupListener::Awake() { EventManager::AddListener<UIEvent::ShowPopup>(this, &PopupListener::OnShowPopup); }

void PopupListener::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ShowPopup>(this, &PopupListener::OnShowPopup);
}

void PopupListener::OnShowPopup(const UIEvent::ShowPopup& message) {
    if (!HoldCurrentPopup && message.parameter) {
        StartRoutine(OpenNextFrame(message.parameter));
    }
    if (message.parameter) {
        HoldCurrentPopup = message.parameter->holdThisPopup;
    }
}

engine::Routine PopupListener::OpenNextFrame(std::shared_ptr<PopupParam> param) {
    co_await engine::NextFrame();
    ::Popup* page = Popup.get();
    if (page == nullptr) {
        co_return;
    }
    page->Setup(*param);
    if (menusHolder) {
        menusHolder->Goto(page);
    } else {
        page->Show();
    }
}
