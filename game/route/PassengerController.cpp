#include "game/route/PassengerController.hpp"

void PassengerController::Init(engine::GameObject* bus) { targetBus = engine::Ref<engine::GameObject>(bus); }
