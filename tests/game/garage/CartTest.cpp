// The cart: lines and total over sequences of added and removed lines, the cosmetic queue, and the
// checkout with enough and with too little money.
#include "game/garage/Cart.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "support/EngineFixture.hpp"

namespace {

class CartTest : public busgame::test::EngineFixture {
protected:
    CartTest() {
        engine::GameObject* object = engine::GameObject::Create("GameController");
        controller = object->AddComponent<GameController>();
        player = object->AddComponent<Player>();
        controller->player = player;
        player->selectedBusID = "JB-001";
        engine::GameObject* garage = engine::GameObject::Create("Garage");
        // The garage stays inactive until the cart has its text and button, so the cart does not
        // start up without them.
        garage->SetActive(false);
        cart = garage->AddComponent<Cart>();
        total = engine::GameObject::Create("Total", &garage->transform())->AddComponent<engine::Text>();
        cart->costText = {total};
        cart->purchaseButton = engine::GameObject::Create("Buy", &garage->transform())->AddComponent<engine::Button>();
        garage->SetActive(true);
        Step();
        // The listener captures `this`, so the destructor has to remove it under the same
        // identity; otherwise a later popup event would call into a destroyed fixture.
        EventManager::AddListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) {
            popups.push_back(e.parameter->message);
        });
    }
    ~CartTest() override { EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this)); }

    // Lines go in through the event and not through a call on the cart, so each test also covers
    // the cart's subscription. An update carrying an item adds a line, and one carrying just an id
    // removes it.
    static void Add(const std::string& id, int price, CartItem::Type type = CartItem::Type::Purchase) {
        auto item = std::make_shared<CartItem>();
        item->id = id;
        item->price = price;
        item->purchaseType = type;
        EventManager::TriggerEvent(UIEvent::CartUpdate(item));
    }
    static void Remove(const std::string& id) { EventManager::TriggerEvent(UIEvent::CartUpdate(id)); }

    // The ids in the cart's own order, which the tests compare along with the content.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& item : cart->Items()) ids.push_back(item->id);
        return ids;
    }

    GameController* controller = nullptr;
    Player* player = nullptr;
    Cart* cart = nullptr;
    engine::Text* total = nullptr;
    // The messages of the popups asked for, in order; empty means that nothing was refused.
    std::vector<std::string> popups;
};

TEST_F(CartTest, LinesAndTotalFollowEveryTickAndUntick) {
    struct Op {
        char kind;  // '+' purchase line, '-' refund line, 'x' removal
        const char* id;
        int price;
    };
    // `ids` is the expected order of the lines and `shown` the text with dots between thousands.
    // In the first case 100000 + 250000 - 75000 gives 275000, shown as "Rp. 275.000".
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> ids;
        int total;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"two purchases and a refund",
         {{'+', "X1-RT2I0", 100000}, {'+', "Y2-RT5I0", 250000}, {'-', "S1-RT6I0", -75000}},
         {"X1-RT2I0", "Y2-RT5I0", "S1-RT6I0"}, 275000, "Rp. 275.000"},
        {"a repeated line is ignored", {{'+', "X1-RT2I0", 100000}, {'+', "X1-RT2I0", 999}}, {"X1-RT2I0"}, 100000,
         "Rp. 100.000"},
        {"untick removes the line", {{'+', "X1-RT2I0", 100000}, {'x', "X1-RT2I0", 0}}, {}, 0, "Rp. 0"},
        {"removal of an absent id changes nothing", {{'+', "X1-RT2I0", 5}, {'x', "Y1-RT5I0", 0}}, {"X1-RT2I0"}, 5, "Rp. 5"},
        {"only refunds give a negative total", {{'-', "X1-RT2I0", -75000}}, {"X1-RT2I0"}, -75000, "Rp. -75.000"},
        {"tick, untick, tick again keeps one line in its new place",
         {{'+', "X1-RT2I0", 10}, {'+', "Y1-RT5I0", 20}, {'x', "X1-RT2I0", 0}, {'+', "X1-RT2I0", 10}},
         {"Y1-RT5I0", "X1-RT2I0"}, 30, "Rp. 30"},
        {"a price missing from the price list pays nothing", {{'+', "X1-RT2I0", -1}, {'-', "Y1-RT5I0", 3}}, {}, 0,
         "Rp. 0"},
    };
    for (const Case& c : cases) {
        // All cases share one cart, so each has to start from an empty one.
        cart->ResetCart();
        for (const Op& op : c.ops) {
            if (op.kind == 'x') {
                Remove(op.id);
            } else {
                // The sign of the price has to suit the type: the last case drops a purchase at -1
                // and a refund at 3, leaving no lines and a total of 0.
                Add(op.id, op.price, op.kind == '+' ? CartItem::Type::Purchase : CartItem::Type::Refund);
            }
        }
        EXPECT_EQ(Ids(), c.ids) << c.name;
        EXPECT_EQ(cart->totalCost, c.total) << c.name;
        EXPECT_EQ(total->text(), c.shown) << c.name;
        // The button follows the lines and not the total, so a cart holding only a refund can be
        // checked out at -75000.
        EXPECT_EQ(cart->purchaseButton->interactable, !c.ids.empty()) << c.name;
    }
}

TEST_F(CartTest, CosmeticsQueueOnePerMountPointAndLeaveWithIt) {
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(std::nullopt, BusAccessoryColor::CustomColor{"Y1-RT5I0", red}, std::nullopt));
    // The mount point is the part of the id after the dash. Y1-RT5I0 and Y2-RT5I0 share RT5I0, so
    // this colour takes the place of the first.
    EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(std::nullopt, BusAccessoryColor::CustomColor{"Y2-RT5I0", blue}, std::nullopt));
    // Texts and colours are queued apart, so a text for the same mount point leaves the colour
    // alone.
    EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(BusAccessoryText::CustomText{"Y2-RT5I0", "HI", red}, std::nullopt, std::nullopt));
    ASSERT_EQ(cart->QueuedColors().size(), 1u) << "a second colour for the mount point replaces the first";
    EXPECT_EQ(cart->QueuedColors()[0].first, "RT5I0");
    EXPECT_EQ(cart->QueuedColors()[0].second.purchaseID, "Y2-RT5I0");
    EXPECT_EQ(cart->QueuedTexts().size(), 1u);
    // Removal goes by mount point, not by purchase id, and clears both the colour and the text.
    EventManager::TriggerEvent(UIEvent::CosmeticQueueRemoval("RT5I0"));
    EXPECT_TRUE(cart->QueuedColors().empty());
    EXPECT_TRUE(cart->QueuedTexts().empty());
}

TEST_F(CartTest, CheckoutWithExactlyEnoughMoneyRecordsEverythingAndSaves) {
    player->busAccessory = std::make_shared<BusAccessoryData>();
    // The bus already owns both accessories: one is bought again below and the other is refunded.
    player->busAccessory->AddBusAccessoryModel({"JB-001", {"X1-RT2I0", "S1-RT6I0"}});
    player->busAccessory->AddBusAccessoryColor({"JB-001", {{"S1-RT6I0", engine::Color{0, 1, 0, 1}}}});
    Add("Y2-RT5I0", 210000);
    Add("S1-RT6I0", -175000, CartItem::Type::Refund);
    Add("X1-RT2I0", 150000);  // already owned: recorded once, not twice
    EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(BusAccessoryText::CustomText{"Y2-RT5I0", "HI", {}}, std::nullopt, std::nullopt));
    // Exactly the total: 210000 - 175000 + 150000 = 185000. The checkout must pass at equality and
    // leave 0.
    player->cash = 185000;
    cart->Checkout();
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(player->cash, 0);
    EXPECT_EQ(engine::StoredSettings::GetInt("cash"), 0);
    const BusAccessoryModel* model = player->busAccessory->GetBusAccessoryModel("JB-001");
    ASSERT_NE(model, nullptr);
    // The refunded S1-RT6I0 is gone, X1-RT2I0 keeps its place without a second entry, and Y2-RT5I0
    // is added at the end.
    EXPECT_EQ(model->purchaseIDs, (std::vector<std::string>{"X1-RT2I0", "Y2-RT5I0"}));
    EXPECT_TRUE(player->busAccessory->GetBusAccessoryColor("JB-001")->customColors.empty())
        << "the refunded accessory's colour goes with it";
    ASSERT_NE(player->busAccessory->GetBusAccessoryText("JB-001"), nullptr);
    EXPECT_EQ(player->busAccessory->GetBusAccessoryText("JB-001")->customTexts.at(0).text, "HI");
    EXPECT_NE(player->busAccessory->GetBusStrobeColor("JB-001"), nullptr) << "made even with nothing queued";
    // The new accessory must be in the stored settings too, not only in the player's data in
    // memory.
    EXPECT_NE(engine::StoredSettings::GetString("Accessories", "").find("Y2-RT5I0"), std::string::npos);
    EXPECT_TRUE(cart->IsEmpty());
    EXPECT_TRUE(cart->QueuedTexts().empty());
    EXPECT_EQ(total->text(), "Rp. 0");
}

TEST_F(CartTest, CheckoutWithOneTooLittleChangesNothing) {
    Add("Y2-RT5I0", 210000);
    EventManager::TriggerEvent(UIEvent::AccessoryCosmeticQueue(std::nullopt, BusAccessoryColor::CustomColor{"Y2-RT5I0", {}}, std::nullopt));
    player->cash = 209999;
    // With no accessory data at all, a checkout that recorded anything before checking the money
    // would show up as a new object.
    player->busAccessory.reset();
    cart->Checkout();
    EXPECT_EQ(popups, std::vector<std::string>{"warning_shop_error_out_money"});
    EXPECT_EQ(player->cash, 209999);
    // No stored key means that the refused checkout did not even save the unchanged amount.
    EXPECT_FALSE(engine::StoredSettings::HasKey("cash"));
    EXPECT_EQ(player->busAccessory, nullptr);
    // The line and its queued colour both stay, so the player can check out again once there is
    // enough money.
    EXPECT_EQ(Ids(), std::vector<std::string>{"Y2-RT5I0"});
    EXPECT_EQ(cart->QueuedColors().size(), 1u);

    // With no cash the total of -75000 is still affordable, and subtracting it gives 0 + 75000.
    player->cash = 0;
    cart->ResetCart();
    Add("X1-RT2I0", -75000, CartItem::Type::Refund);
    cart->Checkout();
    EXPECT_EQ(player->cash, 75000) << "a refund-only cart passes with no money and credits it";
}

TEST_F(CartTest, ARefundAtTheTopOfTheMoneyRangeIsHeldThereInsteadOfWrappingNegative) {
    // The largest 32-bit int; adding the refund of 60000 to it would overflow.
    player->cash = 2147483647;
    Add("X1-RT2I0", -60000, CartItem::Type::Refund);
    cart->Checkout();
    EXPECT_EQ(player->cash, 2147483647);
    // The stored amount has to be the limited one as well, or the wrong value would come back when
    // it is loaded.
    EXPECT_EQ(engine::StoredSettings::GetInt("cash"), 2147483647);
}

}  // namespace
