// Turns the bus's horn and headlight flash into reactions of the traffic cars around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/packages/traffic/TSLanes.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class TSMainManager;
class TSTrafficAI;
}  // namespace engine

class ZORVEKPlayerFinder;
class ZORVEKTrafficCar;

/// On the bus. A horn opens two volumes for one second: a car going the same way that comes into the
/// small one moves aside, an oncoming traffic bus in the large one horns back after 1-3 s with another
/// horn. The volumes are spheres ahead of the bus, queried every frame while open. While the flash key is
/// held, one sphere cast 100 m ahead marks an oncoming car on the bus's lane or beside it as flashed, and a
/// walk of `LaneDimLength` points along the lane network ahead of the bus marks the first oncoming car
/// holding one of them.
class PlayerSignsController : public engine::Behaviour {
public:
    float MinRotationTolerance = 0.0f;
    float MaxRotationTolerance = 90.0f;
    float CastRadius = 3.0f;
    float DimDistance = 100.0f;
    int LaneDimLength = 15;
    float KlaxonBackProbability = 1.0f;
    float KlaxonDelayMin = 1.0f;
    float KlaxonDelayMax = 3.0f;
    float KlaxonRespondProbability = 1.0f;
    /// Small horn volume: radius and how far ahead of the bus its centre lies (m).
    float klaxonRadius = 12.0f;
    float klaxonAhead = 14.0f;
    float klaxonLargeRadius = 60.0f;
    float klaxonOpenSeconds = 1.0f;
    /// Pass-by volume round the bus (m) and the speed difference above which a passing car's engine sounds.
    float engineAudioRadius = 16.0f;
    float minSpeedDifference = 3.0f;

    std::vector<engine::Ref<ZORVEKTrafficCar>> detectedCars;
    /// The points of the last flash walk; an empty position (lane -1) where a hop found no way on.
    std::vector<engine::TSPointRef> laneDimList;
    engine::Ref<ZORVEKPlayerFinder> playerFinder;
    bool isDim = false;
    int currentLane = 0;
    std::string lastKlaxonName;
    /// Cars moved aside and buses that horned back since the run began (what the runner prints).
    int asideCount = 0;
    int klaxonBackCount = 0;

    bool IsOppositeDirection(const engine::Transform& other) const;
    void ReleaseDetectedCarRaycast() { detectedCars.clear(); }
    /// The flash cast, then the lane walk.
    void UpdateDim();
    void DetectCarRaycast();
    void TraverseLaneDim();
    bool hornOpen() const { return hornOpenUntil_ > 0.0f; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnTelolet(const GameplayEvent::PlayTelolet& e);
    void OnDim(const GameplayEvent::GiveDim& e);
    void QueryHornVolumes();
    /// Enter, stay and leave of the pass-by volume: an oncoming car at a clearly different speed sounds.
    void UpdatePassBy();
    std::vector<ZORVEKTrafficCar*> CarsIn(engine::Vector3 centre, float radius) const;
    /// The walk's step past the end of a lane or connector: the nearest neighbour that continues it away
    /// from the bus, or none.
    std::optional<engine::TSPointRef> Hop(engine::TSMainManager& m, const engine::TSPointRef& from, bool wasConnector,
                                          bool wasLastPoint, int startingLane) const;
    void BeamCar(engine::TSTrafficAI& ai);

    float hornOpenUntil_ = 0.0f;
    std::vector<ZORVEKTrafficCar*> hornSeen_;
    std::vector<ZORVEKTrafficCar*> hornBackSeen_;
    std::vector<engine::Ref<ZORVEKTrafficCar>> passing_;
};
