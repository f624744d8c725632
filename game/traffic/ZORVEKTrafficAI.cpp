// The game's traffic AI: a forced one-second brake, an eased lane offset, lane changes refused near the bus.
#include "game/traffic/ZORVEKTrafficAI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"

namespace {
constexpr float kHalfPi = 1.5707963f;
}

void ZORVEKTrafficAI::Awake() { SensorsSeeOnlyThePlayer(); }

void ZORVEKTrafficAI::SensorsSeeOnlyThePlayer() {
    const int sensor = engine::LayerMask::NameToLayer("Traffic Sensor");
    const int player = engine::LayerMask::NameToLayer("Player");
    // The sensor layer itself is not skipped, so sensors ignore each other as well. The player's
    // layer is left out because its setting is decided after the loop.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != player) engine::Physics::IgnoreLayerCollision(sensor, layer, true);
    }
    // Copies the setting between Traffic AI and Player as it stands now; a later change to that
    // pair reaches the sensors only when this runs again.
    engine::Physics::IgnoreLayerCollision(
        sensor, player,
        engine::Physics::GetIgnoreLayerCollision(engine::LayerMask::NameToLayer("Traffic AI"), player));
}

void ZORVEKTrafficAI::ForceBrake() {
    forceBrake = true;
    // The older timer must be stopped first, or it would end the new brake early: calls at 0 s and
    // 0.6 s hold the brake until 1.6 s, not 1.0 s.
    StopRoutine(forceBrakeHandle_);
    forceBrakeHandle_ = StartRoutine(ForceBrakeRoutine());
}

engine::Routine ZORVEKTrafficAI::ForceBrakeRoutine() {
    co_await engine::WaitForSeconds(1.0f);
    forceBrake = false;
    co_await engine::NextFrame();
}

float ZORVEKTrafficAI::GetBrake() { return forceBrake ? 1.0f : engine::TSTrafficAI::GetBrake(); }

void ZORVEKTrafficAI::SetOffset(float offset, float time, std::function<void()> onAside) {
    // Stopping the running ease also drops its callback, so a move that is replaced midway never
    // reports that it finished.
    StopRoutine(offsetHandle_);
    offsetHandle_ = StartRoutine(ChangeOffsetRoutine(offset, time, std::move(onAside)));
}

engine::Routine ZORVEKTrafficAI::ChangeOffsetRoutine(float offset, float time, std::function<void()> onAside) {
    const float prev = laneOffset();
    float elapsed = 0.0f;
    while (elapsed <= time) {
        elapsed += engine::Time::deltaTime();
        // The sine covers about 71% of the way in the first half of the time. A time of zero takes
        // the full share at once and avoids the division; the clamp keeps a long last frame from
        // carrying the share out of range.
        const float share = time > 0.0f ? std::clamp(std::sin(elapsed / time * kHalfPi), 0.0f, 1.0f) : 1.0f;
        SetLaneOffset(prev + (offset - prev) * share);
        co_await engine::NextFrame();
    }
    if (onAside) onAside();
    co_await engine::NextFrame();
}

bool ZORVEKTrafficAI::RunsTheSameWay(const engine::TSNavigation& navigation, bool left) {
    engine::TSMainManager* m = navigation.manager.get();
    const engine::TSLane* lane = m != nullptr ? m->Lane(navigation.currentLane) : nullptr;
    const engine::TSLane* target = lane != nullptr ? m->Lane(left ? lane->laneLinkLeft : lane->laneLinkRight) : nullptr;
    if (target == nullptr || lane->points.size() < 2 || target->points.size() < 2) return false;
    const engine::Vector3 a = lane->points.back().point - lane->points.front().point;
    const engine::Vector3 b = target->points.back().point - target->points.front().point;
    // Dot product of the two first-to-last directions on the ground, height left out: (0, 10) and
    // (0, -8) give -80, so the lanes oppose. Lanes at right angles give 0 and are refused too.
    return a.x * b.x + a.z * b.z > 0.0f;
}

void ZORVEKTrafficAI::ChangeLane(bool left) {
    auto* nav = navigation();
    // A linked lane running the other way (the oncoming lane beside this one) is never driven onto.
    if (nav != nullptr && !RunsTheSameWay(*nav, left)) {
        lastLaneChangeAccepted = false;
        return;
    }
    for (const engine::Ref<engine::Transform>& player : detectedPlayers) {
        if (!player) continue;
        auto* box = player->gameObject().GetComponent<engine::BoxCollider>();
        if (box == nullptr) continue;
        const engine::Vector3 size = box->size();
        const float largest = std::max({size.x, size.y, size.z});
        const float distance = engine::Vector3::Distance(transform().position(), player->position());
        // With a box 12 m at its longest and a car 4 m high, the change is refused up to 26 m (24
        // + 2).
        if (distance - carHeight * 0.5f <= 2.0f * largest) {
            lastLaneChangeAccepted = false;
            ForceBrake();
            return;
        }
        // The first player with a box collider decides; later ones in the list are not measured.
        break;
    }
    engine::TSTrafficAI::ChangeLane(left);
}

bool ZORVEKTrafficAI::CheckCanMelipir(const engine::TSNavigation& navigation, bool left) {
    if (navigation.reservedPoints.empty() || !navigation.manager) return false;
    const engine::TSPoints* first = navigation.manager->Point(navigation.reservedPoints.front().ref);
    if (first == nullptr || !RunsTheSameWay(navigation, left)) return false;
    // -1 marks a point with nothing parallel on that side. This check takes no points, so the lane
    // change in Melipir can still fail.
    return (left ? first->leftParalelLaneIndex : first->rightParalelLaneIndex) != -1;
}

bool ZORVEKTrafficAI::Melipir(engine::TSNavigation& navigation, bool left) {
    // The package's lane change takes the target lane's points only when they are free, so a pull aside
    // never drives into another car; it is not counted as overtaking.
    return RunsTheSameWay(navigation, left) && navigation.ChangeLane(left, false);
}
