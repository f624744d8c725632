// The runner's use of the route's services: it pays each toll and port from the popup and buys fuel at gas stations.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "content/PassengerDriveSteps.hpp"
#include "game/core/GameplayEvent.hpp"

class BusDriver;
class FuelMenu;
class GasStation;
class TollGate;

/// Works the gates and gas stations of the active track as a player would, beside the built-in
/// driver: it slows the bus before a closed gate or a station it has not used, holds it at the
/// barrier (beside the booth when the arm is up for a traffic car), taps the pay notification and
/// pays in the popup (with `adsReady` it watches the advertisement for the first gate instead), and at a station drags the fuel dialog's slider to a
/// full tank and pays. Each payment is printed with the cash after it. A payment refused for too
/// little money is acknowledged on its popup: at a gate the bus then pays by advertisement when one
/// is ready, else it cannot go on (CannotGoOn); at a pump it fills what the cash pays for, or drives
/// on without fuel. Its passenger steps work the stations, the people by the road, the income popups
/// and the career table. Call Step once after every engine frame, before the driver's.
class CareerDriveSteps {
public:
    CareerDriveSteps(BusDriver& driver, std::ostream& out, bool adsReady);
    ~CareerDriveSteps();
    CareerDriveSteps(const CareerDriveSteps&) = delete;
    CareerDriveSteps& operator=(const CareerDriveSteps&) = delete;

    void Step();
    int TollsPaid() const { return tollsPaid_; }
    int FuelStops() const { return fuelStops_; }
    PassengerDriveSteps& passengers() { return passengers_; }
    /// True while the bus stands for a gate, a pump or a passenger stop that is not over yet.
    bool Busy() const { return busy_; }
    /// Why the bus cannot go on (a gate's fee it can pay neither with money nor by advertisement);
    /// empty while it can.
    const std::string& CannotGoOn() const { return cannotGoOn_; }

    void OnTollPaid(const GameplayEvent::TollPaid& event);
    void OnPayFuel(const GameplayEvent::PayFuel& event);

private:
    /// True when the bus must stand still for this gate; `distance` from the bus's centre to the gate
    /// along its facing.
    bool WorkGate(TollGate& gate, float distance, float busHalfLength);
    bool WorkStation(GasStation& station, float distance);
    bool TapNotification();
    bool PressPopupLine(const std::string& part);
    /// Acknowledges a gate's refusal of the fee; true when one was up.
    bool AnswerGateRefusal(TollGate& gate);
    /// Acknowledges the pump's refusal of the fill and fills what the cash pays for; true when one was up.
    bool AnswerFuelRefusal(FuelMenu& menu, bool& done, bool& refilling);
    void PrintPending();

    BusDriver& driver_;
    std::ostream& out_;
    bool adsReady_;
    bool adWatched_ = false;
    float cruise_;
    std::map<const void*, bool> done_;
    std::map<const void*, bool> refilling_;
    std::map<const void*, bool> waiting_;
    /// Gates whose fee was refused for too little money.
    std::map<const void*, bool> refused_;
    std::string cannotGoOn_;
    std::string pending_;
    int track_ = -1;
    int tollsPaid_ = 0;
    int fuelStops_ = 0;
    bool busy_ = false;
    /// A gate wants the bus at a crawl this step.
    bool crawl_ = false;
    PassengerDriveSteps passengers_;
};
