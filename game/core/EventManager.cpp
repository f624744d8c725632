// The event bus's registry of message-class slots.
#include "game/core/EventManager.hpp"

std::vector<EventManager::SlotBase*>& EventManager::slots() {
    // Function-local so that the registry exists before any static initialiser registers a listener.
    static std::vector<SlotBase*> registry;
    return registry;
}

void EventManager::RemoveAllListeners() {
    for (SlotBase* slot : slots()) {
        slot->RetireAll();
    }
}
