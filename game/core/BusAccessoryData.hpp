// Per-bus accessory purchases with their custom texts, colours and strobe colours.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.hpp"

/// The purchase ids bought for one bus. A purchase id is the accessory id, "-", and the id of
/// the container (mount point) it sits in; container ids hold no "-".
struct BusAccessoryModel {
    std::string busID;
    std::vector<std::string> purchaseIDs;

    /// The first purchase id whose container (the part after its last "-") equals containerID,
    /// else the empty text.
    std::string GetPurchaseID(const std::string& containerID) const;

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("purchaseIDs", purchaseIDs);
    }
};

/// Custom texts of one bus's accessories.
struct BusAccessoryText {
    struct CustomText {
        std::string purchaseID;
        std::string text;
        engine::Color color;

        template <class V> void Reflect(V& v) {
            v("purchaseID", purchaseID);
            v("text", text);
            v("color", color);
        }
    };

    std::string busID;
    std::vector<CustomText> customTexts;

    /// The first entry for purchaseID, or nullptr. Valid until `customTexts` changes.
    CustomText* GetCustomText(const std::string& purchaseID);

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("customTexts", customTexts);
    }
};

/// Custom colours of one bus's accessories.
struct BusAccessoryColor {
    struct CustomColor {
        std::string purchaseID;
        engine::Color color;

        template <class V> void Reflect(V& v) {
            v("purchaseID", purchaseID);
            v("color", color);
        }
    };

    std::string busID;
    std::vector<CustomColor> customColors;

    /// The first entry for purchaseID, or nullptr. Valid until `customColors` changes.
    CustomColor* GetCustomColor(const std::string& purchaseID);

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("customColors", customColors);
    }
};

/// Custom strobe colours of one bus's accessories, one colour per strobe channel.
struct BusStrobeColor {
    struct CustomColor {
        std::string purchaseID;
        engine::Color color1;
        engine::Color color2;
        engine::Color color3;

        template <class V> void Reflect(V& v) {
            v("purchaseID", purchaseID);
            v("color1", color1);
            v("color2", color2);
            v("color3", color3);
        }
    };

    std::string busID;
    std::vector<CustomColor> customColors;

    /// The first entry for purchaseID, or nullptr. Valid until `customColors` changes.
    CustomColor* GetCustomColor(const std::string& purchaseID);

    template <class V> void Reflect(V& v) {
        v("busID", busID);
        v("customColors", customColors);
    }
};

/// Everything bought for and made of every bus; stored with the player record as JSON.
/// Lookups give the first entry of the bus in list order, or nullptr; the pointer stays valid
/// until that list changes. The Add operations append without looking for an existing entry:
/// callers look up first and add only when the lookup gives none.
class BusAccessoryData {
public:
    static constexpr const char* TypeName = "BusAccessoryData";

    std::vector<BusAccessoryModel> accModels;
    std::vector<BusAccessoryText> accTexts;
    std::vector<BusAccessoryColor> accColors;
    std::vector<BusStrobeColor> strobeColors;

    BusAccessoryModel* GetBusAccessoryModel(const std::string& busID);
    BusAccessoryText* GetBusAccessoryText(const std::string& busID);
    BusAccessoryColor* GetBusAccessoryColor(const std::string& busID);
    BusStrobeColor* GetBusStrobeColor(const std::string& busID);

    void AddBusAccessoryModel(BusAccessoryModel model);
    void AddBusAccessoryText(BusAccessoryText text);
    void AddBusAccessoryColor(BusAccessoryColor color);
    void AddBusStrobeColor(BusStrobeColor strobeColor);

    template <class V> void Reflect(V& v) {
        v("accModels", accModels);
        v("accTexts", accTexts);
        v("accColors", accColors);
        v("strobeColors", strobeColors);
    }
};
