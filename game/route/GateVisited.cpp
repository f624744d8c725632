/*
 * Keeps two stacks of gates, one for entries and one for exits, with the latest visit at the back;
 * one flag picks the stack for adding, peeking and popping. The getters hand out ids alone, and
 * SetGateArray rebuilds gates from ids alone, so angles do not survive that round trip.
 */
#include "game/route/GateVisited.hpp"

namespace {
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<Gate>>& gates) {
    std::vector<std::string> ids;
    ids.reserve(gates.size());
    for (const auto& gate : gates) {
        ids.push_back(gate->id);
    }
    return ids;
}

std::vector<std::shared_ptr<Gate>> BareGates(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<Gate>> gates;
    gates.reserve(ids.size());
    for (const auto& id : ids) {
        auto gate = std::make_shared<Gate>();
        gate->id = id;
        gates.push_back(std::move(gate));
    }
    return gates;
}
}  // namespace

void GateVisited::Add(const std::shared_ptr<Gate>& point, bool isEnter) {
    point->activeEulerAngles = point->eulerAngles;
    if (isEnter) {
        _enterGateId.push_back(point);
        // The pointer is shared with the caller, so this closes the caller's own gate, not a copy.
        if (point->id != "S-01") {
            point->Close();
        }
    } else {
        _exitGateId.push_back(point);
    }
}

std::shared_ptr<Gate> GateVisited::GetLastVisited(bool isEnter) const {
    const auto& list = isEnter ? _enterGateId : _exitGateId;
    if (list.empty()) {
        return nullptr;
    }
    // Although the method is const, this writes through the shared pointer, so other holders of
    // the gate see the changed angles.
    list.back()->activeEulerAngles = list.back()->eulerAngles;
    return list.back();
}

void GateVisited::RemoveLastVisited(bool isEnter) {
    auto& list = isEnter ? _enterGateId : _exitGateId;
    if (!list.empty()) {
        list.pop_back();
    }
}

void GateVisited::SetGateArray(const std::vector<std::string>& enterGate, const std::vector<std::string>& exitGate) {
    _enterGateId = BareGates(enterGate);
    _exitGateId = BareGates(exitGate);
}

std::vector<std::string> GateVisited::GetEnterGateArray() const { return IdsOf(_enterGateId); }

std::vector<std::string> GateVisited::GetExitGateArray() const { return IdsOf(_exitGateId); }
