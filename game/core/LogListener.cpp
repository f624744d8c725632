/*
 * Subscribed from Awake to OnDestroy; each message replaces the line's text, or is dropped while
 * Log is empty.
 */
#include "game/core/LogListener.hpp"

#include "game/core/EventManager.hpp"

void LogListener::Awake() { EventManager::AddListener<UIEvent::LogText>(this, &LogListener::OnLogText); }

void LogListener::OnDestroy() { EventManager::RemoveListener<UIEvent::LogText>(this, &LogListener::OnLogText); }

void LogListener::OnLogText(const UIEvent::LogText& message) {
    if (Log) {
        Log->SetText(message.Log);
    }
}
