// Builders of the menu scene's garage and shop pages and of the bus preview templates they show.
#pragma once

#include <vector>

namespace engine {
class Transform;
}
class LoadBusModel;
class MenuController;

/// Pages are made inactive under `parent`; the caller registers them with the holder. The labels
/// are what the runner's garage steps look for.
class GaragePages {
public:
    /// Mount points of every preview bus: one per accessory type, named as the catalogue's default
    /// purchase ids name them ("RT2I0" roof, "RT5I0" visor, "ST1I0" strobe, "TY1I0" tyres, "RM1I0" rims).
    static void AuthorMountPoints(LoadBusModel& preview);
    static constexpr const char* kGarageCamera = "GarageCamera";
    /// The camera and light of the showroom that look at the preview bus.
    static void BuildGarageCamera(LoadBusModel& preview);
    /// "PreviewBus/<id>" for every catalogue bus: the livery and the accessory controller.
    static void RegisterPreviewTemplates();
    /// The shop ("ShopMenu"), the garage ("GarageMenu") with its tabs, cart and windows, and the
    /// empty "FileBrowser" page, in that order.
    static std::vector<MenuController*> Build(engine::Transform* parent);
};
