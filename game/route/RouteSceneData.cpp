/*
 * Indexes a track's gates by id, hooks their portals up to a single event and answers searches
 * over them. Initialize has to run before GetGate can find anything, since it fills gateLookup; it
 * also copies the portal poses that GetNearestGate measures from. The other searches walk the
 * gates array directly and skip null entries. A hit travels from a portal's OnHit through
 * RouteScenePortal_OnHit to this component's own OnHit, and OnDestroy takes that link down again.
 */
#include "game/route/RouteSceneData.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteScenePortal.hpp"

namespace {
constexpr const char* kTerminalGate = "S-01";
constexpr float kFarAway = 99999.0f;

bool InCareer() {
    const GameController* controller = GameController::Instance();
    return controller != nullptr && controller->gameMode == GameMode::CAREER_MODE;
}

// std::fmod keeps the sign of its first argument, so -90 stays -90 and needs the added turn to
// become 270, while 450 comes out as 90 directly.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}
}  // namespace

void RouteSceneData::Initialize() {
    gateLookup.clear();
    for (const auto& gate : gates) {
        if (!gate) {
            continue;
        }
        if (!gate->portal) {
            engine::Log::Error("Gate:" + gate->id + " has no portal gameobject");
            continue;
        }
        // If two gates share an id, the later one replaces the earlier in the lookup, though both
        // are prepared. A gate without a portal never gets here, so GetGate can't find it while
        // the array searches still can.
        gateLookup[gate->id] = gate;
        PrepareGate(gate);
    }
}

void RouteSceneData::PrepareGate(const std::shared_ptr<Gate>& gate) {
    engine::GameObject* portalObject = gate->portal.get();
    gate->position = portalObject->transform().position();
    gate->eulerAngles = portalObject->transform().eulerAngles();
    portalObject->SetActive(true);
    auto* portal = portalObject->GetComponent<RouteScenePortal>();
    if (portal == nullptr) {
        portal = portalObject->AddComponent<RouteScenePortal>();
    }
    // Removed first so that a track initialised again does not report a hit twice.
    portal->OnHit.Remove(this, &RouteSceneData::RouteScenePortal_OnHit);
    portal->OnHit.Add(this, &RouteSceneData::RouteScenePortal_OnHit);
    // Covers all gates on each call. A gate further down the array gets its old eulerAngles here
    // and the fresh ones when its own turn comes.
    for (const auto& each : gates) {
        if (each) {
            each->activeEulerAngles = each->eulerAngles;
        }
    }
    if (gate->id == kTerminalGate) {
        // Must come after the SetActive(true) above, which would otherwise switch the terminal
        // back on.
        if (InCareer()) {
            portalObject->SetActive(false);
        }
        gate->signPostText = "Terminal";
    }
}

std::shared_ptr<Gate> RouteSceneData::GetGate(const std::string& id) const {
    const auto found = gateLookup.find(id);
    if (found == gateLookup.end()) {
        engine::Log::Error("Gate not found in gateLookup: " + id);
        return nullptr;
    }
    return found->second;
}

std::vector<std::shared_ptr<Gate>> RouteSceneData::GetGateExcept(const std::vector<std::string>& exceptId) const {
    std::vector<std::shared_ptr<Gate>> result;
    for (const auto& gate : gates) {
        if (gate && std::find(exceptId.begin(), exceptId.end(), gate->id) == exceptId.end()) {
            result.push_back(gate);
        }
    }
    return result;
}

// Measures to the position stored in the gate, not to the live portal, so moving a portal changes
// nothing here until PrepareGate copies its pose again.
std::shared_ptr<Gate> RouteSceneData::GetNearestGate(const engine::Transform& player) const {
    std::shared_ptr<Gate> nearest;
    float best = kFarAway;
    const engine::Vector3 position = player.position();
    for (const auto& gate : gates) {
        if (!gate) {
            continue;
        }
        const float distance = engine::Vector3::Distance(gate->position, position);
        if (distance < best) {
            best = distance;
            nearest = gate;
        }
    }
    return nearest;
}

std::shared_ptr<Gate> RouteSceneData::GetEntryGate() const {
    for (const auto& gate : gates) {
        if (gate && gate->isEntry) {
            return gate;
        }
    }
    return nullptr;
}

// Ignores isEntry, so it can return a gate that the overload without a parameter passes over.
std::shared_ptr<Gate> RouteSceneData::GetEntryGate(const std::string& destScene) const {
    for (const auto& gate : gates) {
        if (gate && gate->isEntryDestScene == destScene) {
            return gate;
        }
    }
    return nullptr;
}

std::shared_ptr<Gate> RouteSceneData::GetExitGate() const {
    for (const auto& gate : gates) {
        if (!gate || gate->roadWidth <= 0.0f || !gate->portal) {
            continue;
        }
        // Reads the collider as it is at this moment; RouteScenePortal::Awake also sets the
        // trigger flag.
        const auto* box = gate->portal->GetComponent<engine::BoxCollider>();
        if (box != nullptr && box->isTrigger()) {
            return gate;
        }
    }
    return nullptr;
}

engine::Vector3 RouteSceneData::Turn180(const engine::Vector3& oldEuler, const engine::Vector3& basedOn) {
    // The half turn stands on the right so that it acts in the frame already turned by oldEuler.
    // With oldEuler (0, 90, 0) and basedOn (0, 1, 0) the yaw becomes 270.
    const engine::Quaternion turned = engine::Quaternion::Euler(oldEuler) * engine::Quaternion::AngleAxis(180.0f, basedOn);
    const engine::Vector3 euler = turned.eulerAngles();
    return {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)};
}

void RouteSceneData::RouteScenePortal_OnHit() { OnHit(); }

void RouteSceneData::OnDestroy() {
    // The portals are objects of their own, so their events must not keep a handler that points at
    // this component once it is gone.
    for (const auto& gate : gates) {
        if (gate && gate->portal) {
            if (auto* portal = gate->portal->GetComponent<RouteScenePortal>()) {
                portal->OnHit.Remove(this, &RouteSceneData::RouteScenePortal_OnHit);
            }
        }
    }
}
