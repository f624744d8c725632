// The runner's drive steps that show the bus's lamps, signals, doors and wipers working, through keys only.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/KeyCode.hpp"

class MachineController;
namespace engine {
class ScriptedInputSource;
}

/// While the engine starts and the bus drives, presses the left, right and hazard signal keys on and off, cycles the
/// headlamps and the wipers through their modes, and opens and closes the doors, each at its time of
/// the drive; a little after each press it prints what the bus shows ("drive: left signal on, ...").
class VisualDriveSteps {
public:
    VisualDriveSteps(engine::ScriptedInputSource& keys, std::ostream& out);
    /// Advances by one driving frame of `dt` seconds.
    void Step(MachineController& machine, float dt);
    bool done() const { return next_ >= steps_.size(); }

private:
    struct Action {
        float at;
        engine::KeyCode (*key)(const MachineController&);
        std::function<std::string(MachineController&)> report;
    };
    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    std::vector<Action> steps_;
    std::size_t next_ = 0;
    float time_ = 0.0f;
    bool pressed_ = false;
};
