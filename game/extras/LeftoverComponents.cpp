/*
 * Refreshes a child count and moves an object each frame.
 */
#include "game/extras/LeftoverComponents.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

void ChildCounter::Update() { childs = trans ? trans->childCount() : 0; }

// Scaled by the frame time: speed 2 over a 0.5 s frame moves one unit.
void ObjectTest::Update() { transform().SetPosition(transform().position() + transform().forward() * (speed * engine::Time::deltaTime())); }
