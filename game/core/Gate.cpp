// A gate of a track scene: its portal, its road, how the route enters by it and its sign text.
#include "game/core/Gate.hpp"

#include "engine/physics/Collider.hpp"

void Gate::Open()
{
    SetPortalTrigger(true);
}

void Gate::Close()
{
    SetPortalTrigger(false);
}

void Gate::SetPortalTrigger(bool isTrigger)
{
    if (!portal) {
        return;
    }
    if (auto* box = portal->GetComponent<engine::BoxCollider>()) {
        box->SetIsTrigger(isTrigger);
    }
}
