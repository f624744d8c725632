// Builders of the menu scene's garage and shop pages.
#pragma once

#include <vector>

namespace engine {
class Transform;
}
class MenuController;

/// Pages are made inactive under `parent`; the caller registers them with the holder. The labels
/// are what the runner's garage steps look for.
class GaragePages {
public:
    /// The shop ("ShopMenu"), the garage ("GarageMenu") with its tabs, cart and windows, and the
    /// empty "FileBrowser" page, in that order.
    static std::vector<MenuController*> Build(engine::Transform* parent);
};
