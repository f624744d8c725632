// Lane network construction and the derived fields of its points.
#include "engine/packages/traffic/TSLaneBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns polylines into a lane network whose points refer to each other by index. Lanes have to be
// added first, because connecting, linking and marking look them up by the index that adding
// returned. These calls store geometry and settings in one growing lane list. Build copies that
// list and derives the remaining fields on the copy in four passes: distances and neighbour steps,
// bend speed limits, parallel indices, and conflicts at junctions.
std::vector<Vector3> Resample(const std::vector<Vector3>& line, float spacing) {
    std::vector<Vector3> out;
    if (line.empty()) return out;
    out.push_back(line.front());
    float carried = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        Vector3 a = line[i - 1];
        const Vector3 b = line[i];
        float segment = Vector3::Distance(a, b);
        while (carried + segment >= spacing) {
            // `carried` is the length walked since the last output point and stays below `spacing`
            // between segments, so a repeated input point (segment 0) fails the loop test and
            // causes no division by zero. With spacing 4 and a 10 m segment, points fall at 0, 4
            // and 8 m and 2 m is carried on.
            const float t = (spacing - carried) / segment;
            a = Vector3::LerpUnclamped(a, b, t);
            segment = Vector3::Distance(a, b);
            carried = 0.0f;
            out.push_back(a);
        }
        carried += segment;
    }
    // The last input point is kept exactly, because connectors attach there. With spacing 4, a
    // rest of 2 m adds a point, while a rest of 0.5 m moves the last point forward instead of
    // leaving two nearly on top of each other.
    if (Vector3::Distance(out.back(), line.back()) > spacing * 0.25f) {
        out.push_back(line.back());
    } else {
        out.back() = line.back();
    }
    return out;
}

Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vector3 EndDirection(const TSLane& lane, bool atEnd) {
    const auto& p = lane.points;
    if (p.size() < 2) return Vector3::forward();
    return atEnd ? (p.back().point - p[p.size() - 2].point).normalized() : (p[1].point - p[0].point).normalized();
}

float Dist2(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }

}  // namespace

// The floor of 0.5 m matters: a spacing of zero would keep the inner loop of Resample running for
// ever and make Connect divide by zero.
TSLaneBuilder::TSLaneBuilder(float resolution, float connectorResolution)
    : resolution_(std::max(0.5f, resolution)), connectorResolution_(std::max(0.5f, connectorResolution)) {}

// An empty polyline still adds a lane, without points, and uses up an index. Connect refuses such
// a lane and the passes of Build step over it.
int TSLaneBuilder::AddLane(const std::vector<Vector3>& polyline, float maxSpeed, int vehicleMask) {
    TSLane lane;
    for (Vector3 p : Resample(polyline, resolution_)) {
        TSPoints point;
        point.point = p;
        lane.points.push_back(point);
    }
    lane.maxSpeed = maxSpeed;
    lane.vehicleType = vehicleMask;
    lanes_.push_back(std::move(lane));
    return static_cast<int>(lanes_.size()) - 1;
}

int TSLaneBuilder::Connect(int from, int to, TSConnectorDirection direction) {
    // A bad index throws here, unlike the -1 for a lane without points. Both references stay valid
    // because `lanes_` itself does not grow in this method.
    TSLane& a = lanes_.at(static_cast<std::size_t>(from));
    const TSLane& b = lanes_.at(static_cast<std::size_t>(to));
    if (a.points.empty() || b.points.empty()) return -1;
    TSLaneConnector c;
    c.previousLane = from;
    c.nextLane = to;
    c.direction = direction;
    const Vector3 p0 = a.points.back().point;
    const Vector3 p3 = b.points.front().point;
    const float span = Vector3::Distance(p0, p3);
    // Handles of half the span keep the bend round from a turn up to a U-turn.
    const Vector3 p1 = p0 + EndDirection(a, true) * (span * 0.5f);
    // Subtracted, because the curve has to arrive along the target lane's first segment, so this
    // handle lies before that lane's start.
    const Vector3 p2 = p3 - EndDirection(b, false) * (span * 0.5f);
    // Length of the curve, then evenly spaced points strictly between the two lane ends.
    float length = 0.0f;
    Vector3 prev = p0;
    for (int i = 1; i <= 32; ++i) {
        const Vector3 q = Bezier(p0, p1, p2, p3, static_cast<float>(i) / 32.0f);
        length += Vector3::Distance(prev, q);
        prev = q;
    }
    // A 10 m curve at 2.3 m gives count 4 and points at t = 1/4, 2/4 and 3/4. A curve shorter than
    // two spacings gives count 0 or 1 and a connector without points; later code then steps from
    // lane to lane directly.
    const int count = static_cast<int>(std::floor(length / connectorResolution_));
    for (int i = 1; i < count; ++i) {
        TSPoints point;
        point.point = Bezier(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(count));
        c.points.push_back(point);
    }
    c.endPointB = p3;
    a.connectors.push_back(std::move(c));
    return static_cast<int>(a.connectors.size()) - 1;
}

void TSLaneBuilder::Link(int lane, bool left, int other) {
    TSLane& l = lanes_.at(static_cast<std::size_t>(lane));
    (left ? l.laneLinkLeft : l.laneLinkRight) = other;
}

void TSLaneBuilder::SetForcedStop(int lane, int connector, bool forcedStop) {
    lanes_.at(static_cast<std::size_t>(lane)).connectors.at(static_cast<std::size_t>(connector)).forcedStop = forcedStop;
}

// `point` counts the resampled points, not the vertices of the polyline given to AddLane.
void TSLaneBuilder::SetRoadBlock(int lane, int point, bool blocked) {
    lanes_.at(static_cast<std::size_t>(lane)).points.at(static_cast<std::size_t>(point)).roadBlockAhead = blocked;
}

// The passes append to the lists inside the points, so running them twice on the same lanes would
// enter neighbours and crossings twice. Starting from a fresh copy makes repeated builds possible.
TSLaneData TSLaneBuilder::Build() const {
    TSLaneData data;
    data.lanes = lanes_;
    LinkNeighbours(data.lanes);
    LimitBends(data.lanes);
    LinkParallels(data.lanes);
    FindCrossings(data.lanes);
    return data;
}

void TSLaneBuilder::LinkNeighbours(std::vector<TSLane>& lanes) {
    const int laneCount = static_cast<int>(lanes.size());
    auto at = [&](const TSPointRef& r) -> TSPoints& {
        TSLane& l = lanes[static_cast<std::size_t>(r.lane)];
        auto& pts = r.connector < 0 ? l.points : l.connectors[static_cast<std::size_t>(r.connector)].points;
        return pts[static_cast<std::size_t>(r.pointIndex)];
    };
    for (int li = 0; li < laneCount; ++li) {
        TSLane& lane = lanes[static_cast<std::size_t>(li)];
        if (lane.points.empty()) continue;
        lane.endPointB = lane.points.back().point;
        const int n = static_cast<int>(lane.points.size());
        for (int i = 0; i < n; ++i) {
            TSPoints& p = lane.points[static_cast<std::size_t>(i)];
            if (i + 1 < n) p.distanceToNextPoint = Vector3::Distance(p.point, lane.points[static_cast<std::size_t>(i + 1)].point);
            if (i > 0) p.nearbyPoints.push_back({li, -1, i - 1});
            if (i + 1 < n) p.nearbyPoints.push_back({li, -1, i + 1});
        }
        for (int ci = 0; ci < static_cast<int>(lane.connectors.size()); ++ci) {
            TSLaneConnector& c = lane.connectors[static_cast<std::size_t>(ci)];
            const TSLane& next = lanes[static_cast<std::size_t>(c.nextLane)];
            if (next.points.empty()) continue;
            const int m = static_cast<int>(c.points.size());
            const TSPointRef nextStart{c.nextLane, -1, 0};
            // An empty connector becomes a direct step to the next lane's first point. The
            // `continue` also keeps `front()` below from being called on an empty list.
            if (m == 0) {
                lane.points.back().nearbyPoints.push_back(nextStart);
                continue;
            }
            lane.points.back().distanceToNextPoint = Vector3::Distance(lane.points.back().point, c.points.front().point);
            lane.points.back().nearbyPoints.push_back({li, ci, 0});
            for (int i = 0; i < m; ++i) {
                TSPoints& p = c.points[static_cast<std::size_t>(i)];
                const Vector3 following = i + 1 < m ? c.points[static_cast<std::size_t>(i + 1)].point : next.points.front().point;
                p.distanceToNextPoint = Vector3::Distance(p.point, following);
                p.nearbyPoints.push_back(i > 0 ? TSPointRef{li, ci, i - 1} : TSPointRef{li, -1, n - 1});
                p.nearbyPoints.push_back(i + 1 < m ? TSPointRef{li, ci, i + 1} : nextStart);
            }
            // The reverse step, from the next lane's start back into the connector. It goes
            // through `at` because `next` is a const reference.
            at(nextStart).nearbyPoints.push_back({li, ci, m - 1});
        }
    }
}

void TSLaneBuilder::LimitBends(std::vector<TSLane>& lanes) const {
    // Speed limits in bends: the sideways acceleration stays within curveAcceleration_.
    auto limitBends = [this](std::vector<TSPoints>& pts, const Vector3* before, const Vector3* after) {
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i < n; ++i) {
            const Vector3* a = i > 0 ? &pts[static_cast<std::size_t>(i - 1)].point : before;
            const Vector3* c = i + 1 < n ? &pts[static_cast<std::size_t>(i + 1)].point : after;
            // A bend needs a neighbour on both sides, so the first and last point of a lane keep
            // their limit. For connectors the caller passes the adjoining lane ends instead.
            if (!a || !c) continue;
            const Vector3 b = pts[static_cast<std::size_t>(i)].point;
            const float ab = Vector3::Distance(*a, b), bc = Vector3::Distance(b, *c), ca = Vector3::Distance(*c, *a);
            const float twiceArea = Vector3::Cross(b - *a, *c - *a).magnitude();
            if (twiceArea < 1e-4f) continue;
            // Radius of the circle through the three points: the product of the sides over four
            // times the triangle's area. A right-angle corner with 4 m legs gives 4 * 4 * 5.66 /
            // (2 * 16) = 2.83 m, and at 3 m/s² the limit becomes sqrt(8.49), about 2.9 m/s.
            const float radius = ab * bc * ca / (2.0f * twiceArea);
            pts[static_cast<std::size_t>(i)].maxSpeedLimit =
                std::min(pts[static_cast<std::size_t>(i)].maxSpeedLimit, std::sqrt(curveAcceleration_ * radius));
        }
    };
    for (TSLane& lane : lanes) {
        if (lane.points.empty()) continue;
        limitBends(lane.points, nullptr, nullptr);
        for (TSLaneConnector& c : lane.connectors) {
            const TSLane& next = lanes[static_cast<std::size_t>(c.nextLane)];
            limitBends(c.points, &lane.points.back().point, next.points.empty() ? nullptr : &next.points.front().point);
        }
    }
}

void TSLaneBuilder::LinkParallels(std::vector<TSLane>& lanes) const {
    const int laneCount = static_cast<int>(lanes.size());
    // Parallel indices: the nearest point of the linked lane, when it lies within two lane spacings.
    const float reach2 = (resolution_ * 2.0f + 6.0f) * (resolution_ * 2.0f + 6.0f);
    for (int li = 0; li < laneCount; ++li) {
        TSLane& lane = lanes[static_cast<std::size_t>(li)];
        for (int side = 0; side < 2; ++side) {
            const int link = side == 0 ? lane.laneLinkLeft : lane.laneLinkRight;
            if (link < 0 || link >= laneCount) continue;
            const auto& other = lanes[static_cast<std::size_t>(link)].points;
            for (TSPoints& p : lane.points) {
                int best = -1;
                // Starting from the squared reach makes it the cut-off too: with 4 m spacing it is
                // 14 m, so a point must be strictly below 196. On a tie the lower index stays.
                float bestD = reach2;
                for (int j = 0; j < static_cast<int>(other.size()); ++j) {
                    const float d = Dist2(p.point, other[static_cast<std::size_t>(j)].point);
                    if (d < bestD) {
                        bestD = d;
                        best = j;
                    }
                }
                (side == 0 ? p.leftParalelLaneIndex : p.rightParalelLaneIndex) = best;
                // This adds the sideways step in one direction; the way back exists when the other
                // lane is linked to this one as well.
                if (best >= 0) p.nearbyPoints.push_back({link, -1, best});
            }
        }
    }
}

void TSLaneBuilder::FindCrossings(std::vector<TSLane>& lanes) const {
    const int laneCount = static_cast<int>(lanes.size());
    // Crossing and merging points: connector points near points of other connectors or of other lanes.
    const float conflict2 = conflictDistance_ * conflictDistance_;
    for (int li = 0; li < laneCount; ++li) {
        for (int ci = 0; ci < static_cast<int>(lanes[static_cast<std::size_t>(li)].connectors.size()); ++ci) {
            TSLaneConnector& c = lanes[static_cast<std::size_t>(li)].connectors[static_cast<std::size_t>(ci)];
            for (TSPoints& p : c.points) {
                for (int lj = 0; lj < laneCount; ++lj) {
                    TSLane& other = lanes[static_cast<std::size_t>(lj)];
                    // A connector begins and ends at these two lanes, so its outer points come
                    // near them by construction. Counting those as conflicts would tie the
                    // connector to the very lanes it joins.
                    if (lj != c.previousLane && lj != c.nextLane) {
                        for (int k = 0; k < static_cast<int>(other.points.size()); ++k) {
                            if (Dist2(p.point, other.points[static_cast<std::size_t>(k)].point) < conflict2) {
                                p.otherConnectorsPoints.push_back({lj, -1, k});
                            }
                        }
                    }
                    for (int cj = 0; cj < static_cast<int>(other.connectors.size()); ++cj) {
                        // Neighbouring points of one connector may lie within the conflict
                        // distance, so it is not compared with itself. Two different connectors
                        // meet twice in these loops and list each other, while a conflict with a
                        // lane point is recorded on the connector point alone.
                        if (lj == li && cj == ci) continue;
                        const auto& pts = other.connectors[static_cast<std::size_t>(cj)].points;
                        for (int k = 0; k < static_cast<int>(pts.size()); ++k) {
                            if (Dist2(p.point, pts[static_cast<std::size_t>(k)].point) < conflict2) {
                                p.otherConnectorsPoints.push_back({lj, cj, k});
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace engine
