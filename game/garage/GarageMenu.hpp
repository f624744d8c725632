// The garage page: the owned buses on the preview, the select button and the tab bar of the selected bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CatalogueRecords.hpp"
#include "game/core/MenuController.hpp"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
class ChooseBus;
class Database;

/// The "GarageMenu" page. The tabs are usable only while the shown bus is the selected one;
/// leaving the garage on another bus makes the preview show the selected bus again.
class GarageMenu : public MenuController {
public:
    engine::Ref<Database> _database;
    engine::Ref<ChooseBus> ChooseBusMenu;
    engine::Ref<engine::Button> _SelectButton;
    engine::Ref<engine::Button> _SelectedButton;
    engine::Ref<engine::CanvasGroup> _TabButtons;
    engine::Ref<engine::GameObject> _ModVehicleLabel;
    /// Raised with the selected bus id after a bus was selected and its livery and horns applied.
    std::vector<std::function<void(const std::string&)>> onBusSet;
    std::string currentSelectedBusId;
    std::vector<std::string> hashSet;
    std::vector<Bus> buses;

    void Show() override;
    void Hide() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void LoadShopDatabase();
    void DisplayBus();
    void SetUIByBusID(const std::string& selectedBusId);
    void SelectButton_OnClick() { SaveCurrentBus(); }
    void SaveCurrentBus();
    void OnErrorLoadStoreItem(const std::string& error);
    void OnErrorLoadCatalogItem(const std::string& error);
    void CloseShop() { Finish(); }

private:
    void ShowLoadError(const char* message);
};
