/*
 * Works out reachability afresh on each call from the script and the running time.
 */
#include "engine/packages/Network.hpp"

#include "engine/core/Time.hpp"
#include "engine/packages/ServiceScript.hpp"

namespace engine {

NetworkReachability Network::internetReachability() {
    const ServiceScript& script = ServiceScript::Current();
    // With networkAbsentSeconds at 5, a poll at 4.9 is unreachable and one at 5.0 no longer is.
    if (!script.networkAvailable || Time::realtimeSinceStartup() < script.networkAbsentSeconds) {
        return NetworkReachability::NotReachable;
    }
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace engine
