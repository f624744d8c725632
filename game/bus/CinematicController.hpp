// The cinematic shots around the bus: the placeholder that carries them, the helper that puts it on the
// bus, and the camera's controller that steps through them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/bus/CinematicPosition.hpp"

/// On the placeholder template's root: the shots played in order and the ones reached by kind only.
class CinematicCameraPlaceholder : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<CinematicPosition>> ListCinematicPositions;
    std::vector<std::shared_ptr<CinematicPosition>> ListUncategorizedCinematicPositions;

    /// Clears `IsDone` of every shot played in order.
    void ResetCameraPlaceHolder();
};

/// On the main camera, beside the vehicle camera controller: runs one shot after another while the
/// cinematic mode is active, starting over after the last.
class CinematicController : public engine::Behaviour {
public:
    engine::Ref<CinematicCameraPlaceholder> cameraPlaceHolder;
    int currentIndex = 0;
    std::shared_ptr<CinematicPosition> _cinePos;
    /// Kept for the record layout; nothing sets it.
    std::shared_ptr<CinematicPosition> _nextCinePos;
    bool setCurrentPos = false;
    bool StartingCinematic = false;
    std::vector<std::shared_ptr<CinematicPosition>> CinematicPositionList;

    void SetCameraPlaceHolder(CinematicCameraPlaceholder* placeholder) {
        cameraPlaceHolder = engine::Ref<CinematicCameraPlaceholder>(placeholder);
    }
    std::shared_ptr<CinematicPosition> GetCinematicPosition(CinematicCameraView kind) const;
    std::shared_ptr<CinematicPosition> GetUncategorizedCinematicPosition(CinematicCameraView kind) const;
    void ResetIndex();
    void Init();
    /// One frame of the sequence; the cinematic mode then turns the camera to the target.
    void BeginCinematicView(engine::GameObject& camera, engine::GameObject& target);
    /// The shots in a random order, each once. `shots` must not hold one shot twice.
    static std::vector<std::shared_ptr<CinematicPosition>> ShuffleOrder(
        const std::vector<std::shared_ptr<CinematicPosition>>& shots);

    void Start() override { currentIndex = 0; }

private:
    const std::vector<std::shared_ptr<CinematicPosition>>* Shots() const;
    /// Marks the shot's timer as run out after its `Timer` seconds of game time.
    engine::Routine CineTimer(std::shared_ptr<CinematicPosition> shot);

    std::optional<engine::RoutineHandle> timer_;
};

/// In the gameplay scene: puts the placeholder template on the player's bus once.
class CinematicHelper : public engine::Behaviour {
public:
    std::shared_ptr<const engine::ObjectTemplate> placeholder;

    void AddHolderToObject(engine::GameObject& bus);
};

/// For checking shot placement in a scene: logs "blocked" every frame the line to `Target` is blocked.
class CinematicObstacleCheck : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Target;
    void Update() override;
};
