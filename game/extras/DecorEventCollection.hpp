// The data of the period-event decorations: objects switched on for an event key or between two hours.
// Nothing in the game decides which event is on; these records are what such a system would be given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class GameObject;
}  // namespace engine

/// The decorations of one event: `main` and the objects under it.
struct DecorEventCollection {
    std::string EventKey;
    engine::Ref<engine::GameObject> main;
    std::optional<std::vector<engine::Ref<engine::GameObject>>> DecorObjectList;

    /// The kept list, or (the first time) the direct children of `main` in order, each switched off as
    /// it is gathered.
    const std::vector<engine::Ref<engine::GameObject>>& GetAllChildren();
    /// Switches off `main` and every decoration.
    void Disable();
};

class TimeUniqueEventObject : public engine::Behaviour {
public:
    bool IsTimeObject = false;
    int startHour = 0;
    int endHour = 0;
};

class IPeriodEventLookup {
public:
    virtual ~IPeriodEventLookup() = default;
    virtual bool IsAnyEventEnable() = 0;
    virtual bool IsEventEnable(const std::string& key) = 0;
};

struct PeriodEventEnableArgs {
    IPeriodEventLookup* eventLookup = nullptr;
};

struct PeriodEventUpdateArgs {
    engine::Vector3 playerPosition;
    int hours = 0;
    int minutes = 0;
};

class PeriodEventStandaloneCheck : public engine::Behaviour {
public:
    virtual void OnStart(const PeriodEventEnableArgs& args) = 0;
};
