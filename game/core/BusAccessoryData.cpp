/*
 * Finds and appends per-bus accessory records. The bus and purchase lookups are linear scans from
 * the front that return a pointer into the list, so callers can edit the entry in place. The Add
 * methods move the record to the end of its list, which may reallocate it and invalidate pointers
 * handed out earlier.
 */
#include "game/core/BusAccessoryData.hpp"

#include <string_view>
#include <utility>

#include "game/core/StringManager.hpp"

namespace {

template <class Item>
Item* FirstWithBusID(std::vector<Item>& list, const std::string& busID) {
    // Bound by reference because the address of the list's own element is returned; a copy would
    // leave a dangling pointer.
    for (auto& item : list) {
        if (item.busID == busID) return &item;
    }
    return nullptr;
}

template <class Item>
Item* FirstWithPurchaseID(std::vector<Item>& list, const std::string& purchaseID) {
    for (auto& item : list) {
        if (item.purchaseID == purchaseID) return &item;
    }
    return nullptr;
}

}  // namespace

// The separator is searched from the back, so an accessory id may itself contain it: for
// "lamp-a-front" the container is "front". An id without the separator is compared whole.
std::string BusAccessoryModel::GetPurchaseID(const std::string& containerID) const {
    for (const auto& id : purchaseIDs) {
        auto cut = id.rfind(StringManager::PlayerAccessorySeparator);
        std::string_view container = id;
        if (cut != std::string::npos) container = container.substr(cut + 1);
        if (container == containerID) return id;
    }
    return {};
}

BusAccessoryText::CustomText* BusAccessoryText::GetCustomText(const std::string& purchaseID) {
    return FirstWithPurchaseID(customTexts, purchaseID);
}

BusAccessoryColor::CustomColor* BusAccessoryColor::GetCustomColor(const std::string& purchaseID) {
    return FirstWithPurchaseID(customColors, purchaseID);
}

BusStrobeColor::CustomColor* BusStrobeColor::GetCustomColor(const std::string& purchaseID) {
    return FirstWithPurchaseID(customColors, purchaseID);
}

BusAccessoryModel* BusAccessoryData::GetBusAccessoryModel(const std::string& busID) {
    return FirstWithBusID(accModels, busID);
}

BusAccessoryText* BusAccessoryData::GetBusAccessoryText(const std::string& busID) {
    return FirstWithBusID(accTexts, busID);
}

BusAccessoryColor* BusAccessoryData::GetBusAccessoryColor(const std::string& busID) {
    return FirstWithBusID(accColors, busID);
}

BusStrobeColor* BusAccessoryData::GetBusStrobeColor(const std::string& busID) {
    return FirstWithBusID(strobeColors, busID);
}

// A second record for the same bus would be stored but not found, as the lookup stops at the
// first.
void BusAccessoryData::AddBusAccessoryModel(BusAccessoryModel model) { accModels.push_back(std::move(model)); }

void BusAccessoryData::AddBusAccessoryText(BusAccessoryText text) { accTexts.push_back(std::move(text)); }

void BusAccessoryData::AddBusAccessoryColor(BusAccessoryColor color) { accColors.push_back(std::move(color)); }

void BusAccessoryData::AddBusStrobeColor(BusStrobeColor strobeColor) {
    strobeColors.push_back(std::move(strobeColor));
}
