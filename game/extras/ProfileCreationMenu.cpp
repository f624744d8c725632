/*
 * Enabling the page sends one header event through EventManager; the device id is a constant.
 */
#include "game/extras/ProfileCreationMenu.hpp"

#include "game/core/EventManager.hpp"
#include "game/core/UIEvent.hpp"

void ProfileCreationMenu::OnEnable() { EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(false, false)); }

std::string DeviceInfo::GetDeviceId() { return "a1b2c3d4e5f6g7"; }
