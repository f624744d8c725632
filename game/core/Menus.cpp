#include "game/core/Menus.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/EventManager.hpp"

void Menus::Awake() {
    EventManager::AddListener<UIEvent::ShowDisplayHeader>(this, &Menus::OnShowDisplayHeader);
}

void Menus::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ShowDisplayHeader>(this, &Menus::OnShowDisplayHeader);
}

void Menus::OnShowDisplayHeader(const UIEvent::ShowDisplayHeader& message) {
    // Authenticated is carried by the message but plays no part here.
    if (headerMenu) {
        headerMenu->gameObject().SetActive(message.IsShow);
    }
}
