// The event bus's map from message class to listener list.
#include "game/core/EventManager.hpp"

EventManager::Delegates& EventManager::delegates() {
    // Function-local so that the map exists before any static initialiser registers a listener.
    static Delegates map;
    return map;
}

std::shared_ptr<const EventManager::ListBase> EventManager::FindEntry(std::type_index type) {
    auto& map = delegates();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

void EventManager::Store(std::type_index type, std::shared_ptr<const ListBase> entry) {
    delegates().insert_or_assign(type, std::move(entry));
}

void EventManager::Erase(std::type_index type) {
    delegates().erase(type);
}

void EventManager::RemoveAllListeners() {
    delegates().clear();
}
