#include "game/garage/VehicleAccessoryController.hpp"

void VehicleAccessoryController::SetBusAccessories() {}
