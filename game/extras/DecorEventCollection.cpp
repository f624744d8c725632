/*
 * Gathers an event's decorations once and switches them off together with their parent.
 */
#include "game/extras/DecorEventCollection.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

const std::vector<engine::Ref<engine::GameObject>>& DecorEventCollection::GetAllChildren() {
    if (DecorObjectList) return *DecorObjectList;
    // Created before `main` is tested, so a first call without `main` keeps an empty list that
    // later calls return unchanged.
    DecorObjectList.emplace();
    if (!main) return *DecorObjectList;
    engine::Transform& parent = main->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& child = parent.GetChild(i)->gameObject();
        child.SetActive(false);
        DecorObjectList->emplace_back(&child);
    }
    return *DecorObjectList;
}

void DecorEventCollection::Disable() {
    if (main) main->SetActive(false);
    for (const auto& decoration : GetAllChildren()) {
        // Matters on later calls, when gathered objects may have been switched on again.
        if (decoration) decoration->SetActive(false);
    }
}
