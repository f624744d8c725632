/*
 * Polls public fields each frame, copying a lane when its number changes and sending one throttle
 * event per request.
 */
#include "game/extras/TrafficTools.hpp"

#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

void GPSRouteViewer::Update() {
    if (activeLane >= 0 && trafficManager && activeLane != prevActiveLane) {
        const auto& lanes = trafficManager->lanes;
        if (static_cast<std::size_t>(activeLane) < lanes.size()) {
            laneActive = lanes[static_cast<std::size_t>(activeLane)];
        } else {
            // A number past the last lane clears the old copy.
            laneActive.reset();
        }
    }
    prevActiveLane = activeLane;
}

void TrafficSceneTester::Update() {
    if (!testCarThrottle) return;
    // Lowered before sending, so one setting gives one event.
    testCarThrottle = false;
    EventManager::TriggerEvent(GameplayEvent::CarForceThrottle(throttleAmount));
}
