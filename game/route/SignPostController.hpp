// Road sign boards of a track scene, filled from the route's labels each time the bus is placed at a gate.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameplayEvent.hpp"

class RouteSceneData;

enum class SignType { CURRENT_TRACK = -2, PREV_CITY = -1, NEXT_CITY = 0, CURRENT_STATION = 1, CUSTOM_LABEL = 2, PREV_TOLL = 3, NEXT_TOLL = 4 };
enum class SignDirection { LEFT = 0, FORWARD = 1, RIGHT = 2 };

/// One slot of a board: its label, its toll icon and its arrow (turned about its z axis).
struct SignSlot {
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Image> IconSlot;
    engine::Ref<engine::GameObject> Arrow;
};

/// A sign board: slots and the templates giving the icon's and the label's placement.
class SignPostSlotsHolder : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> IconSlotTemplate, LabelWithoutIconTemplate, LabelWithIconTemplate;
    std::vector<SignSlot> Slots;
};

/// The sign boards of one place in a track scene. Which rules fill them depends on the gate the bus
/// arrived through; the smallest board with room for all rules is shown, the others hidden.
class SignPostController : public engine::Behaviour {
public:
    struct SignSlotModel {
        int Priority = 0;
        SignType Type = SignType::NEXT_CITY;
        SignDirection Direction = SignDirection::FORWARD;
        std::string CustomLabel;
    };
    struct SignPortalModel {
        std::string portalFrom;
        /// None is a configuration fault, reported and read as empty.
        std::optional<std::vector<SignSlotModel>> signRules = std::vector<SignSlotModel>{};
    };

    static constexpr const char* kTollIcon = "SignPost/icon-tol";

    std::string CurrentCity, CurrentTrack, NextCity, PrevCity, NextToll, PrevToll, CurrentStation;
    std::optional<SignPortalModel> currentPortalModel;
    std::vector<SignPortalModel> signPortalData;
    std::vector<engine::Ref<SignPostSlotsHolder>> signBoards;

    const SignPortalModel* GetCurrentPortalModel(const std::string& portalFrom) const;
    void FillSignPost(const std::vector<SignSlotModel>& rules);
    SignPostSlotsHolder* GetSuitableHolder(int requiredSlotNum);
    std::string GetPrevTollLabel() const;
    std::string GetNextTollLabel() const;

    void OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event);

    void Awake() override;
    void OnDestroy() override;

    /// The track scene's data: the route's current one, else the scene's "SceneData" object.
    static RouteSceneData* CurrentSceneData();

private:
    std::vector<SignSlotModel> ChooseRules(const std::vector<SignSlotModel>& rules) const;
    std::string LabelFor(const SignSlotModel& rule) const;
    static void Place(engine::RectTransform& target, const engine::RectTransform& from);
};
