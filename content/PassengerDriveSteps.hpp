// The runner's passenger stops: station stops, street pickups, the income popup and the career table.
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "game/core/GameplayEvent.hpp"

class BusDriver;
class MachineController;
class PassengerController;
class PassengerSpawner;

namespace engine {
class GameObject;
class Transform;
}

/// Works the passenger side of a career route as a player would, beside the built-in driver. At a
/// station's pickup or drop point the route's passenger controller takes the bus through its stop
/// (fade, doors, boarding or stepping off); the driver waits meanwhile and, once the bus is handed
/// back, drives on from where the stop set it down. It halts beside passengers waiting along the
/// road with the doors open until they have climbed in (or a while has passed), answers the income
/// popup (with `doubleOnce` it watches the advertisement for the first one, else it takes the
/// fare), and, once the bus stands at the destination, prints the career-complete table and the
/// route-complete panel it opens and confirms the table, which ends the route. Call Step once after every engine
/// frame, before the driver's.
class PassengerDriveSteps {
public:
    PassengerDriveSteps(BusDriver& driver, std::ostream& out, bool doubleOnce);
    ~PassengerDriveSteps();
    PassengerDriveSteps(const PassengerDriveSteps&) = delete;
    PassengerDriveSteps& operator=(const PassengerDriveSteps&) = delete;

    void Step();
    /// True while the bus must stand for a passenger stop.
    bool Hold() const { return hold_; }
    /// True while the bus should creep (passengers waiting just ahead, a stop's bay just ahead).
    bool Slow() const { return slow_; }
    /// The career-complete table has been shown, and confirmed.
    bool TableShown() const { return tableShown_; }
    bool CareerCompleted() const { return confirmed_; }
    int Boarded() const { return boarded_; }
    int Dropped() const { return dropped_; }
    int IncomePopups() const { return incomePopups_; }

    /// Prints the riding passengers by destination and, per spawner of the active track, the
    /// destinations of those still waiting, after `when` ("start", "end").
    static void PrintPassengers(std::ostream& out, const std::string& when);
    /// Prints the same from the saved career as last written (at the last track switch or arrival),
    /// which is what a later run continues with.
    static void PrintSavedPassengers(std::ostream& out);

    void OnPickupArea(const GameplayEvent::PickupArea& e);
    void OnDropArea(const GameplayEvent::DropArea& e);

private:
    void StationStop(PassengerController& pc);
    void StreetStop(PassengerController& pc, MachineController& machine);
    /// Creeps up to a stop's pickup or drop area ahead: the stop takes the wheel as the bus enters it.
    void ApproachStops(const engine::Transform& bus);
    void IncomePopup(PassengerController& pc);
    void CareerTable();
    /// Opens the route-complete panel from the career-complete table, prints what it shows and closes it.
    void PrintTripFigures(engine::GameObject& table);
    /// Hands the driver the road on from where a stop set the bus down.
    void DriveOn();
    std::string TrackName() const;

    BusDriver& driver_;
    std::ostream& out_;
    bool doubleOnce_;
    bool doubled_ = false;
    bool hold_ = false;
    bool startPrinted_ = false;
    bool slow_ = false;
    /// The station stop under way: "pickup" or "drop-off", and the riders when it began.
    std::string stopKind_;
    bool stopRunning_ = false;
    int ridersAtStop_ = 0;
    /// The street stop under way, its spawner, the seconds it has lasted and the riders at its start.
    const PassengerSpawner* streetSpawner_ = nullptr;
    float streetTime_ = 0.0f;
    bool doorsTapped_ = false;
    int ridersAtStreet_ = 0;
    std::set<const PassengerSpawner*> streetDone_;
    int track_ = -1;
    bool incomeOpen_ = false;
    float adTime_ = 0.0f;
    std::optional<int> cashBeforeIncome_;
    bool tableShown_ = false;
    bool confirmed_ = false;
    int boarded_ = 0;
    int dropped_ = 0;
    int incomePopups_ = 0;
};
