// The reservation contract of the lane network, shared by car navigations, the player's reserver and lights.
#pragma once

#include <vector>

#include "engine/packages/traffic/TSLanes.hpp"

namespace engine {

class TSMainManager;

/// Every holder uses one integer id space (instance ids, never 0). A car takes only points that are free
/// or its own, never a point of a connector that a light holds unless it already holds that point, and a
/// connector point only together with the crossing points listed in its `otherConnectorsPoints`. A light's
/// hold overwrites whoever had the point; its release zeroes it.
class TSReservation {
public:
    enum class Result {
        Taken,               ///< was free, now held by the caller
        Own,                 ///< the caller held it already
        HeldByOther,         ///< the point (or one of its crossing points) has another holder
        LightHeldConnector,  ///< the point lies on a connector held by a light
        Missing              ///< no such point
    };

    static bool Succeeded(Result r) { return r == Result::Taken || r == Result::Own; }

    /// The answer Take would give, without changing anything.
    static Result Check(TSMainManager& manager, const TSPointRef& ref, int id);
    /// Takes a point for `id`; `car` is written as its reserving car. Crossing points newly taken with it
    /// are appended to `extras` (when given) so that the caller frees them with the point.
    static Result Take(TSMainManager& manager, const TSPointRef& ref, int id, TSTrafficAI* car,
                       std::vector<TSPointRef>* extras = nullptr);
    /// Frees a point only when `id` holds it; true when it did.
    static bool Release(TSMainManager& manager, const TSPointRef& ref, int id);
    /// A light's hold: the point takes `lightId` whoever had it; on a connector the connector is flagged
    /// as held by a light and its reserving car cleared.
    static void HoldByLight(TSMainManager& manager, const TSPointRef& ref, int lightId);
    /// A light's release: the point is freed whoever holds it; on a connector the light flag is cleared.
    static void ReleaseByLight(TSMainManager& manager, const TSPointRef& ref);
};

}  // namespace engine
