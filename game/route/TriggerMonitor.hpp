// Turns the bus's contacts with tagged trigger volumes into events; so far only its enabled state.
#pragma once

#include "engine/core/Behaviour.hpp"

/// Sits on the bus, disabled in the bus template; the game controller enables it when the
/// gameplay scene has been prepared.
class TriggerMonitor : public engine::Behaviour {};
