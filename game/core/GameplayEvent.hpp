// Catalogue of the gameplay messages raised on the event bus while driving, in the garage and in tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/core/BusAccessoryData.hpp"
#include "game/core/GameEvent.hpp"
#include "game/core/TransactionResult.hpp"

namespace engine {
// Forward declarations are enough because the messages hold these classes by pointer alone; a
// source that uses their members includes the class's own header.
class AudioClip;
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine

class MachineController;
class PassengerAI;
class PassengerSpawner;
class VehicleAccessoryController;

/// Labels of the gate at which the bus has been placed, as shown on the sign posts and the minimap.
struct SpawnAreaProperties {
    // The texts start empty, and the record does not tell a label that was not set from one that
    // is meant to be blank.
    std::string CurrentTrackLabel;
    std::string PortalId;
    std::string CurrentCityLabel;
    std::string PrevCityLabel;
    std::string NextCityLabel;
    std::string CurrentStationLabel;
    std::string NextTollLabel;
    std::string PrevTollLabel;
    // A record that nobody filled in reports no gate, in line with its empty labels.
    bool HasGate = false;
};

/// Container of the gameplay message classes; it has no fields of its own.
///
/// Payload conventions: components and scene objects are raw pointers, valid while the raise
/// lasts (a listener that keeps one converts it to an engine::Ref); actions are std::function and
/// may be empty ("none"); value records are copies. Every constructor stores its arguments in the
/// fields of the same names unless its comment says otherwise.
class GameplayEvent {
public:
    /// Completion action of a paid request.
    using CompleteAction = std::function<void(TransactionResult)>;
    using Action = std::function<void()>;

    // Carries no data: the type itself is the message, so a listener that needs the player has to
    // look it up.
    class PlayerLoaded final : public GameEvent {};

    // Has the same fields as InstallMod, CustomHorn and GameOver. The type tells the requests
    // apart, because listeners subscribe by type.
    class CustomLivery final : public GameEvent {
    public:
        CustomLivery(CompleteAction OnComplete, Action OnError);
        // Test it before the call: calling an empty std::function throws std::bad_function_call.
        CompleteAction OnComplete;
        // Takes no argument, so it can tell that the request failed but not why.
        Action OnError;
    };

    class InstallMod final : public GameEvent {
    public:
        InstallMod(CompleteAction OnComplete, Action OnError);
        CompleteAction OnComplete;
        Action OnError;
    };

    class CustomHorn final : public GameEvent {
    public:
        CustomHorn(CompleteAction OnComplete, Action OnError);
        CompleteAction OnComplete;
        Action OnError;
    };

    class BusAccessoriesSave final : public GameEvent {
    public:
        // The purchased ids come before the removed ids. Both lists have the same type, so swapped
        // arguments still compile and would turn purchases into removals.
        BusAccessoriesSave(std::string busID, std::vector<std::string> purchasedAccessories,
                           std::vector<std::string> removedAccessories,
                           std::vector<BusAccessoryText::CustomText> customTexts,
                           std::vector<BusAccessoryColor::CustomColor> customColors,
                           std::vector<BusStrobeColor::CustomColor> customStrobeColors);
        std::string busID;
        // The message does not check this list against `removedAccessories`; an id present in both
        // reaches the listener twice, once in each role.
        std::vector<std::string> purchasedAccessories;
        std::vector<std::string> removedAccessories;
        std::vector<BusAccessoryText::CustomText> customTexts;
        std::vector<BusAccessoryColor::CustomColor> customColors;
        std::vector<BusStrobeColor::CustomColor> customStrobeColors;
    };

    class OnAccessoriesLoaded final : public GameEvent {
    public:
        // `explicit` keeps a bare pointer from turning into a message by implicit conversion; the
        // other one-argument constructors do the same.
        explicit OnAccessoriesLoaded(VehicleAccessoryController* accessoryController);
        VehicleAccessoryController* accessoryController;
    };

    class CranePlayerToPosition final : public GameEvent {
    public:
        CranePlayerToPosition(engine::Vector3 Position, Action OnFinish);
        engine::Vector3 Position;
        // Gets no TransactionResult, so it says that the move has ended and nothing about how it
        // went.
        Action OnFinish;
    };

    class PayFuel final : public GameEvent {
    public:
        // A bare amount: unlike TollPaid, the message does not say who paid or where.
        explicit PayFuel(int TotalPaid);
        int TotalPaid;
    };

    class TollPaid final : public GameEvent {
    public:
        TollPaid(std::string UserId, int TotalPaid, std::string TollGateId);
        std::string UserId;
        int TotalPaid;
        std::string TollGateId;
    };

    // Names a user and a gate as TollPaid does, but no amount. A listener that handles both
    // messages can match them by the two ids.
    class OpenTollGate final : public GameEvent {
    public:
        // The user comes first. Both arguments are strings, so the compiler does not notice when
        // they are swapped.
        OpenTollGate(std::string UserId, std::string TollGateId);
        std::string UserId;
        std::string TollGateId;
    };

    class GameOver final : public GameEvent {
    public:
        GameOver(CompleteAction OnComplete, Action OnError);
        CompleteAction OnComplete;
        Action OnError;
    };

    class HUDChanged final : public GameEvent {
    public:
        explicit HUDChanged(MachineController* vehicleState);
        MachineController* vehicleState;
    };

    class GraphicQualityChanged final : public GameEvent {
    public:
        explicit GraphicQualityChanged(int GraphicQuality);
        // A plain number without a range check here, so a listener that uses it as an index must
        // check the bounds itself.
        int GraphicQuality;
    };

    class ScreenshotTaken final : public GameEvent {
    public:
        // A listener that answers later through `OnComplete` or `OnError` must first keep the
        // texture in an engine::Ref, because the pointer holds only during the raise while the
        // copied actions live on.
        ScreenshotTaken(engine::Texture2D* screenshot, CompleteAction OnComplete, Action OnError);
        engine::Texture2D* screenshot;
        CompleteAction OnComplete;
        Action OnError;
    };

    class PassengerOnBoard final : public GameEvent {
    public:
        PassengerOnBoard(PassengerAI* passenger, PassengerSpawner* owner);
        /// The passenger alone; `owner` is none.
        explicit PassengerOnBoard(PassengerAI* passenger);
        PassengerAI* passenger;
        // Null when the message was built from the passenger alone, so test it before use.
        PassengerSpawner* owner;
    };

    class PickupArea final : public GameEvent {
    public:
        explicit PickupArea(engine::GameObject* triggerObject);
        engine::GameObject* triggerObject;
    };

    // Unlike PickupArea, it also gives the index of the track, so a listener need not derive it
    // from the trigger object.
    class DropArea final : public GameEvent {
    public:
        DropArea(engine::GameObject* triggerObject, int trackIndex);
        engine::GameObject* triggerObject;
        int trackIndex;
    };

    class ArrivedAtStation final : public GameEvent {
    public:
        // There is no error action here: a failure can be reported only through the
        // TransactionResult given to `OnComplete`.
        ArrivedAtStation(CompleteAction OnComplete, bool isEnd);
        CompleteAction OnComplete;
        bool isEnd;
    };

    class VehicleCameraChanged final : public GameEvent {
    public:
        explicit VehicleCameraChanged(VehicleCameraMode mode);
        // The mode itself and not a step to the next one, so a listener that missed earlier
        // messages is right again after one.
        VehicleCameraMode mode;
    };

    class PlayTelolet final : public GameEvent {
    public:
        explicit PlayTelolet(engine::AudioClip* playedTelolet);
        engine::AudioClip* playedTelolet;
    };

    class GiveDim final : public GameEvent {
    public:
        explicit GiveDim(bool IsOn);
        // The state itself, so a repeated message with the same value changes nothing for a
        // listener that just applies it.
        bool IsOn;
    };

    // Carries no on or off value, so the current state has to be kept outside the message. The
    // same goes for ToggleTraffic.
    class ToggleBuildings final : public GameEvent {};

    class ToggleTraffic final : public GameEvent {};

    class TrafficSpawnerInitialized final : public GameEvent {
    public:
        explicit TrafficSpawnerInitialized(engine::GameObject* TrafficCarsContainer);
        engine::GameObject* TrafficCarsContainer;
    };

    class SceneLoaded final : public GameEvent {
    public:
        explicit SceneLoaded(std::string SceneName);
        std::string SceneName;
    };

    class AllPlayerReady final : public GameEvent {};

    class PlayerSpawnedOnPortal final : public GameEvent {
    public:
        /// Keeps a copy of the record: later changes of the caller's record are not seen.
        explicit PlayerSpawnedOnPortal(const SpawnAreaProperties& Properties);
        SpawnAreaProperties Properties;
    };

    class HitRestorePoint final : public GameEvent {};

    class ReloginSuccess final : public GameEvent {};

    class RoofAroundBody final : public GameEvent {
    public:
        // Unlike RoofAroundWindshield, this message names the transform concerned, so a listener
        // can tell several bodies apart.
        RoofAroundBody(engine::Transform* target, bool isEnter);
        engine::Transform* target;
        bool isEnter;
    };

    class RoofAroundWindshield final : public GameEvent {
    public:
        /// `isEnter`: the windscreen is under a roof.
        explicit RoofAroundWindshield(bool isEnter);
        bool isEnter;
    };

    class MultiplayerRejoinedRoom final : public GameEvent {};

    class RouteSceneEndFadeOut final : public GameEvent {};

    class RouteSceneStartFadeOut final : public GameEvent {};

    class LiveryReported final : public GameEvent {
    public:
        explicit LiveryReported(bool isSuccess);
        // The outcome alone; the message has no room for a reason.
        bool isSuccess;
    };

    class CarForceThrottle final : public GameEvent {
    public:
        explicit CarForceThrottle(float forcedThrottle);
        // Not clamped by the message type; a listener that needs a certain range must enforce it.
        float forcedThrottle;
    };

    // Brings no throttle value, so whoever applied the one from CarForceThrottle must know what to
    // go back to.
    class ReleaseCarForceThrottle final : public GameEvent {};

    // Availability is told by two message types and not by a flag, so a listener that tracks an
    // `id` must subscribe to this one and to AdsObjectUnavailable.
    class AdsObjectAvailable final : public GameEvent {
    public:
        explicit AdsObjectAvailable(std::string id);
        std::string id;
    };

    class AdsObjectUnavailable final : public GameEvent {
    public:
        explicit AdsObjectUnavailable(std::string id);
        std::string id;
    };
};
