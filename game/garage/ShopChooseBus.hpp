// The shop's bus chooser: steps through the buses for sale and shows each with its default cosmetics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/garage/CatalogueShopTypes.hpp"

namespace engine {
class Text;
}
class LoadBusModel;

/// Keeps the shown index while the menu scene lives, so the shop reopens on the bus shown last.
class ShopChooseBus : public engine::Behaviour {
public:
    static constexpr const char* VIRTUAL_CURRENCY = "RP";

    std::vector<ShopBusModel*> _ShopBusList;  ///< records of the catalogue's shop list
    int _SelectedBusIndex = 0;
    std::string _LastBusId;
    engine::Ref<LoadBusModel> _BusGarage;
    engine::Ref<engine::Text> _BusIdText;
    engine::Ref<engine::Text> _BusPrice;
    std::vector<engine::Ref<engine::GameObject>> _ChooseBusButtons;
    std::function<void(ShopBusModel&)> OnBusChanged;

    void Awake() override;
    void OnEnable() override;

    /// Keeps the records whose preview ("PreviewBus/<id>") and drivable ("Bus/<id>") templates exist.
    void SetBuses(std::vector<ShopBusModel>& busList);
    void SetChooseButton(bool enable);
    void ChangeBus(int busIndex);
    void Up();
    void Down();
    void ShowBus(int busIndex);
    void UpdatePriceUI();
    /// The shown record, or null after logging "Out of index".
    ShopBusModel* GetCurrentBusModel();
    int GetCurrentBusPrice();
    virtual void SetSelectedBus() {}
};
