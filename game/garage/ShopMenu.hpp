// The bus shop page: the buses for sale on the preview, their prices and buying with the game's money.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/core/MenuController.hpp"
#include "game/garage/CatalogueShopTypes.hpp"

namespace engine {
class Button;
}
class Database;
class ShopChooseBus;

/// The "ShopMenu" page. Buying marks the bus owned ("ZORVEK" + id = 1), selects it, takes the
/// price from the player's money and saves the player; money that does not reach the price
/// refuses the purchase with a popup and changes nothing.
class ShopMenu : public MenuController {
public:
    engine::Ref<ShopChooseBus> _shopChooseBusMenu;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _boughtButton;
    engine::Ref<Database> _database;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Show() override;
    void Hide() override;

    void LoadShopDatabase() { OnFinishLoadShop(); }
    void CloseShop() { Finish(); }
    void OnFinishLoadShop();
    void BuyButton_OnClick();
    void UpdateBuyButton(const ShopBusModel& currentBusModel);
    void ShopChooseBus_OnBusChanged(ShopBusModel& currentBusModel) { UpdateBuyButton(currentBusModel); }
};
