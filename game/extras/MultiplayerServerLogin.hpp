// The server-region page of the online mode: a list of regions and a best-server button.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/MenuController.hpp"

namespace engine {
class Button;
class CanvasGroup;
class RecyclingListRow;
class RecyclingListView;
}  // namespace engine

/// Picking a region, or the best server, shows the "Connecting to server" overlay and hides the page.
/// The game makes no connection: the layer that would connect and take the overlay down is not part of it.
class MultiplayerServerLogin : public MenuController {
public:
    static constexpr const char* kMenuId = "MultiplayerServerLogin";
    static constexpr const char* kConnectingMessage = "Connecting to server";

    /// Cloud-region codes of the online service.
    enum class CloudRegionCode { eu = 0, us = 1, asia = 2, jp = 3, none = 4, au = 5, usw = 6, sa = 7, cae = 8,
                                 kr = 9, in = 10, ru = 11, rue = 12 };
    /// The short name of a code, which is also its row's id.
    static std::string CodeName(CloudRegionCode code);

    struct ServerRegion {
        std::string Region;
        CloudRegionCode Code;
    };

    std::vector<ServerRegion> serverRegions = DefaultRegions();
    std::map<std::string, ServerRegion> serverRegionDictionary;
    engine::Ref<engine::RecyclingListView> regionList;
    engine::Ref<engine::Button> bestServerButton;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Init() override;
    void Show() override;
    void Hide() override;

    void SetupRegionData();
    void ListServers();
    void RegionList_OnButtonClicked(engine::RecyclingListRow& row);
    void bestServerButton_OnClick();

    static std::vector<ServerRegion> DefaultRegions();

private:
    void ShowConnecting();
    void SetVisible(bool visible);

    std::uint64_t rowClickListener_ = 0;
    bool listeningToRows_ = false;
};
