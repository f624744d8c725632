// Fills a bus model's accessory mount points from the player's purchases or the bus's defaults.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/BusAccessoryData.hpp"
#include "game/garage/AccessoryContainer.hpp"

/// On every bus model (player bus and preview bus), at or above all of its mount points. The mount
/// points are collected once, on the first fitting, from those active then.
class VehicleAccessoryController : public engine::Behaviour {
public:
    VehicleAccessoryController() = default;
    VehicleAccessoryController(const VehicleAccessoryController& other)
        : engine::Behaviour(other), busID(other.busID) {}

    /// Id of the bus this controller belongs to.
    std::string busID;

    const std::map<std::string, engine::Ref<AccessoryContainer>>& ContainerByID() const { return containerByID_; }

    /// Enters every active container at or below this object under its ID (a later one replaces).
    void StoreAccessoryContainers();
    /// Fits the player's accessories of `busID` with their custom colours, texts and strobe colours.
    void SetBusAccessories();
    /// Fits every container from the records given (each may be null), the bus's defaults where the
    /// model names nothing, and raises GameplayEvent::OnAccessoriesLoaded.
    void SetBusAccessories(const BusAccessoryModel* model, BusAccessoryColor* color, BusAccessoryText* text,
                           BusStrobeColor* strobeColor);
    /// Fits the bus's default accessory of one container, or empties it.
    void SetDefaultBusAccessory(AccessoryContainer& container);
    /// Gives every container its default; raises nothing.
    void SetDefaultBusAccessories();
    /// Fits the accessory a purchase id names with its custom colour, text and strobe colours from the
    /// records given (each may be null), the catalogue's defaults where they have none.
    void FitPurchase(AccessoryContainer& container, const std::string& purchaseID, BusAccessoryColor* color,
                     BusAccessoryText* text, BusStrobeColor* strobeColor);

private:

    std::map<std::string, engine::Ref<AccessoryContainer>> containerByID_;
    // Container ids in the order they were first collected: the order containers are filled in.
    std::vector<std::string> order_;
};
