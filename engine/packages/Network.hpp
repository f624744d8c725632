// Network reachability of the device, as the local services model it.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

/// Static facade read once a frame by whoever watches the connection.
class Network {
public:
    /// NotReachable while ServiceScript::networkAvailable is false or realtimeSinceStartup is below
    /// networkAbsentSeconds; a local network otherwise.
    static NetworkReachability internetReachability();
    static bool isReachable() { return internetReachability() != NetworkReachability::NotReachable; }
};

}  // namespace engine
