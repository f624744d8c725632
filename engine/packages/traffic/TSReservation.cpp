// Point reservation rules of the lane network.
#include "engine/packages/traffic/TSReservation.hpp"

#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"

namespace engine {

namespace {

// Records who holds each lane and connector point by writing the holder's id into the point, with
// 0 meaning free. A car's request is judged by Check before Take writes anything, so a refusal
// leaves the network as it was. A light's hold and release skip that judgement and overwrite the
// point directly.
bool FreeOrOwn(const TSPoints& p, int id) { return p.reservationID == 0 || p.reservationID == id; }

}  // namespace

TSReservation::Result TSReservation::Check(TSMainManager& manager, const TSPointRef& ref, int id) {
    TSPoints* p = manager.Point(ref);
    if (!p) return Result::Missing;
    // Tested before the light flag, so a car keeps getting Own for connector points it still holds
    // after a light has flagged that connector.
    if (p->reservationID == id && id != 0) return Result::Own;
    if (ref.connector >= 0) {
        TSLaneConnector* c = manager.Connector(ref.lane, ref.connector);
        if (c && c->connectorReservedByTrafficLight) return Result::LightHeldConnector;
    }
    if (!FreeOrOwn(*p, id)) return Result::HeldByOther;
    // One foreign holder among the crossing points refuses the whole request: for id 7, crossings
    // held by 0, 7 and 9 give HeldByOther because of the 9.
    for (const TSPointRef& other : p->otherConnectorsPoints) {
        const TSPoints* q = manager.Point(other);
        if (q && !FreeOrOwn(*q, id)) return Result::HeldByOther;
    }
    return Result::Taken;
}

TSReservation::Result TSReservation::Take(TSMainManager& manager, const TSPointRef& ref, int id, TSTrafficAI* car,
                                          std::vector<TSPointRef>* extras) {
    const Result r = Check(manager, ref, id);
    if (r != Result::Taken) return r;
    TSPoints* p = manager.Point(ref);
    p->reservationID = id;
    p->carwhoReserved = car;
    for (const TSPointRef& other : p->otherConnectorsPoints) {
        TSPoints* q = manager.Point(other);
        // A crossing point the caller had already is left out of `extras`, so freeing this entry
        // does not free a point taken earlier for another one.
        if (!q || q->reservationID == id) continue;
        q->reservationID = id;
        q->carwhoReserved = car;
        if (extras) extras->push_back(other);
    }
    return Result::Taken;
}

bool TSReservation::Release(TSMainManager& manager, const TSPointRef& ref, int id) {
    TSPoints* p = manager.Point(ref);
    // A light may have overwritten the id since the car took the point; the comparison then leaves
    // the light's hold in place.
    if (!p || id == 0 || p->reservationID != id) return false;
    p->reservationID = 0;
    p->carwhoReserved = nullptr;
    return true;
}

void TSReservation::HoldByLight(TSMainManager& manager, const TSPointRef& ref, int lightId) {
    TSPoints* p = manager.Point(ref);
    if (!p) return;
    p->reservationID = lightId;
    if (ref.connector < 0) return;
    TSLaneConnector* c = manager.Connector(ref.lane, ref.connector);
    c->connectorReservedByTrafficLight = true;
    c->remainingGreenLightTime = -1.0f;
    p->carwhoReserved = nullptr;
}

void TSReservation::ReleaseByLight(TSMainManager& manager, const TSPointRef& ref) {
    TSPoints* p = manager.Point(ref);
    if (!p) return;
    p->reservationID = 0;
    if (ref.connector < 0) return;
    TSLaneConnector* c = manager.Connector(ref.lane, ref.connector);
    c->connectorReservedByTrafficLight = false;
    c->remainingGreenLightTime = -1.0f;
}

}  // namespace engine
