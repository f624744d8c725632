// Garage and shop records carried by the catalogue: the accessory list, accessory prices, shop buses.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

/// A price list of accessories and the refund rate applied when an owned accessory is sold back.
struct AccessoryPrice {
    static constexpr const char* TypeName = "AccessoryPrice";

    /// One price: a price id and its value in the game's money.
    struct Price {
        static constexpr const char* TypeName = "AccessoryPrice+Price";
        std::string id;
        int value = 0;
        template <class V> void Reflect(V& v) { v("id", id); v("value", value); }
    };

    float refundRate = 0.0f;
    std::vector<Price> priceList;

    template <class V> void Reflect(V& v) { v("refundRate", refundRate); v("priceList", priceList); }
};

/// One accessory of the garage catalogue. Its id is the first piece of every purchase id.
struct Accessory {
    static constexpr const char* TypeName = "Accessory";
    std::string id;
    int type = -1;  ///< selects the garage tab and the pins that accept it; 17 is a wide rim
    std::string name;
    std::string priceID;
    std::string icon;            ///< resource path of the picture in lists and the cart
    std::string objectTemplate;  ///< resource path of the template placed into a container
    bool customizableColor = false;
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool customizableText = false;
    std::string defaultText;
    engine::Color defaultTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool activated = true;

    template <class V> void Reflect(V& v)
    {
        v("id", id); v("type", type); v("name", name); v("priceID", priceID); v("icon", icon);
        v("objectTemplate", objectTemplate); v("customizableColor", customizableColor);
        v("defaultColor", defaultColor); v("customizableText", customizableText);
        v("defaultText", defaultText); v("defaultTextColor", defaultTextColor); v("activated", activated);
    }
};

/// The id prefix of one accessory type.
struct TypeIDEntry {
    static constexpr const char* TypeName = "TypeIDEntry";
    int type = 0;
    std::string id;
    template <class V> void Reflect(V& v) { v("type", type); v("id", id); }
};

/// The accessory catalogue of the garage.
///
/// `BuildLookups()` must run after the lists are filled (the catalogue does it when it wakes);
/// the lookups hold positions in `accessoryList`, so they stay valid when the list is copied but
/// must be rebuilt whenever `accessoryList` changes.
struct VehicleAccessoryList {
    static constexpr const char* TypeName = "VehicleAccessoryList";
    std::vector<std::string> accessoryTypeList;
    std::vector<TypeIDEntry> typeIDList;
    AccessoryPrice accessoryPrice;
    std::vector<Accessory> accessoryList;
    std::map<std::string, std::size_t> accessoryByID;            ///< id to position in accessoryList
    std::map<int, std::vector<std::size_t>> accessoriesByType;  ///< type to positions, list order

    template <class V> void Reflect(V& v)
    {
        v("accessoryTypeList", accessoryTypeList); v("typeIDList", typeIDList);
        v("accessoryPrice", accessoryPrice); v("accessoryList", accessoryList);
    }

    /// Fills both lookups from `accessoryList`; a later entry with the same id replaces an earlier.
    void BuildLookups()
    {
        accessoryByID.clear();
        accessoriesByType.clear();
        for (std::size_t i = 0; i < accessoryList.size(); ++i) {
            accessoryByID[accessoryList[i].id] = i;
            accessoriesByType[accessoryList[i].type].push_back(i);
        }
    }

    /// The accessory of that id, or null. Valid until `accessoryList` changes.
    const Accessory* GetAccessory(const std::string& id) const
    {
        auto it = accessoryByID.find(id);
        return it == accessoryByID.end() ? nullptr : &accessoryList[it->second];
    }

    /// The id prefix of the `typeIDList` entry at position typeIndex followed by the count of
    /// accessories of that type minus one; "" when the list has no such position.
    std::string GenerateIDByType(int typeIndex) const
    {
        if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= typeIDList.size()) return "";
        int count = 0;
        for (const auto& accessory : accessoryList) count += accessory.type == typeIndex ? 1 : 0;
        return typeIDList[static_cast<std::size_t>(typeIndex)].id + std::to_string(count - 1);
    }

    /// The accessory's type, or -1 when the catalogue has no such id.
    int GetAccessoryType(const std::string& id) const
    {
        const Accessory* accessory = GetAccessory(id);
        return accessory ? accessory->type : -1;
    }
};

/// One bus offered in the shop.
struct ShopBusModel {
    static constexpr const char* TypeName = "ShopBusModel";
    std::string BusId;
    int VirtualCurrencyPrices = 0;
    bool IsInInventory = false;  ///< refreshed from the owned-bus setting whenever the shop opens

    template <class V> void Reflect(V& v)
    {
        v("BusId", BusId); v("VirtualCurrencyPrices", VirtualCurrencyPrices); v("IsInInventory", IsInInventory);
    }
};
