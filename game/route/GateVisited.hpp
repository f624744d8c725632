// The history of the gates through which the bus entered and left the tracks of the current route.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/Gate.hpp"

/// Gate history of a route, owned by the route scene controller. Entries are shared with the
/// track's scene data, or bare gates carrying only an id when rebuilt from a saved route.
class GateVisited {
public:
    /// Sets the gate's active angles to its angles and appends it to the entered (isEnter) or the
    /// exited list; an entered gate other than the terminal "S-01" is then closed.
    void Add(const std::shared_ptr<Gate>& point, bool isEnter);
    /// The last entry of the chosen list (its active angles set to its angles), or null.
    std::shared_ptr<Gate> GetLastVisited(bool isEnter) const;
    /// Removes the last entry of the chosen list; nothing when it is empty.
    void RemoveLastVisited(bool isEnter);
    /// Replaces both lists by bare gates with these ids, in order.
    void SetGateArray(const std::vector<std::string>& enterGate, const std::vector<std::string>& exitGate);
    std::vector<std::string> GetEnterGateArray() const;
    std::vector<std::string> GetExitGateArray() const;

private:
    std::vector<std::shared_ptr<Gate>> _enterGateId;
    std::vector<std::shared_ptr<Gate>> _exitGateId;
};
