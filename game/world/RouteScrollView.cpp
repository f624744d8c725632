/*
 * Rebuilds the whole list on each call: the old rows are destroyed, then one row is instantiated,
 * filled and placed per station. Without a template the list is left empty.
 */
#include "game/world/RouteScrollView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/world/MapRouteListComponent.hpp"

void RouteScrollView::SetData(const std::vector<MapMenu::StopStation>& stations) {
    for (const auto& row : listComponents) {
        if (row) {
            engine::Destroy(&row->gameObject());
        }
    }
    listComponents.clear();
    if (!rowTemplate) {
        return;
    }
    for (std::size_t k = 0; k < stations.size(); ++k) {
        engine::GameObject* object = engine::Instantiate(*rowTemplate);
        auto* row = object->GetComponent<MapRouteListComponent>();
        if (row == nullptr) {
            // An instance without the row component cannot show a leg, so it is removed before it
            // is listed or placed.
            engine::Destroy(object);
            continue;
        }
        listComponents.emplace_back(row);
        row->SetData(stations[k]);
        row->SetColor({kRowGrey, kRowGrey, kRowGrey, k % 2 == 0 ? kShadedAlpha : 0.0f});
        if (Content) {
            object->transform().SetParent(&Content->transform(), true);
        }
        // Set after the parenting, so the row ends at scale one whatever the move under Content
        // did to it.
        object->transform().SetLocalScale(engine::Vector3::one());
    }
    if (Content) {
        const float width = Viewport ? Viewport->rect().width : Content->sizeDelta().x;
        // Five stations at the default row height of 40 make the content 200 high.
        Content->SetSizeDelta({width, rowHeight * static_cast<float>(stations.size())});
    }
}
