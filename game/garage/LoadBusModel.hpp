// The menu scene's bus preview: shows one bus with its livery, accessories and horns, and its pins.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
struct BusHornModel;
struct BusLiveryModel;
class InteractablePin;
class PlayerAudio;
class PlayerTextureCache;
class VehicleAccessoryController;

/// The one preview of the menu scene, held by the title controller as `LoadBus`. It owns the
/// preview object (the previous one goes before the next is made); the caches are the game
/// controller's.
class LoadBusModel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> busPosition;
    engine::Ref<engine::GameObject> busInGarage;
    engine::Ref<engine::GameObject> garage;
    bool isShowingBus = false;

    engine::GameObject* CurrentActiveBus() const { return currentActiveBus_.get(); }
    const std::string& CurrentActiveBusId() const { return currentActiveBusId_; }
    const std::map<std::string, std::map<int, std::vector<std::string>>>& ContainerIDListDictionaryByBusID() const {
        return containerIDListDictionaryByBusID_;
    }
    const std::map<std::string, std::vector<engine::Ref<InteractablePin>>>& PinListByBusID() const {
        return pinListByBusID_;
    }
    VehicleAccessoryController* AccessoryController() const;

    void Awake() override;
    void OnDestroy() override;

    void SetUIListener(const UIEvent::SetPlayerDataUI& message);
    /// Shows a bus: its default livery and accessories with defaultCosmetic (the shop), else the
    /// player's livery, accessories and horns. A show asked for while one runs only calls onFinish.
    void ShowBus(const std::string& BusID, const std::function<void()>& onFinish, bool defaultCosmetic);
    /// A new, inactive preview of the bus under busPosition named after the id, or null.
    engine::GameObject* LoadBus(const std::string& busID);
    /// Shows the player's selected bus again, first replacing an id the catalogue lacks.
    static void ReloadCurrentSelectedBus();
    static bool IsBusWithIDExitst(const std::string& id);

    /// Applies and commits the bus's livery (custom when recorded, else default); none: the selected bus.
    void SetActiveLivery(const std::optional<std::string>& selectedBusId);
    BusLiveryModel* GetBusLiveryModel(const std::string& busId);
    /// Shows a livery on the preview without committing it.
    void SetLivery(const std::string& busId, const std::string& liveryPath, const std::string& key, bool isDefault);
    void SetDefaultLivery(const std::string& busId);
    void ApplyTextureToCurentBus(const std::shared_ptr<engine::Texture2D>& tex);
    void ResetTextureOnCurrentBus();

    /// Loads every horn slot of the selected bus; onComplete runs once per slot.
    void LoadPlayerHorn(const std::function<void()>& onComplete);
    BusHornModel* GetBusHorn(int index);

    void StorePins(const std::string& busID, engine::GameObject* busObject);
    void SetBusAccessories(const std::string& busID);
    void SetDefaultBusAccessories(const std::string& busID);
    engine::Transform* GetBusTransform(const std::string& busId) const;
    std::shared_ptr<engine::Texture2D> LoadTextureFromDisk(const std::string& filePath);

private:
    void IEShowBus(const std::string& BusID, const std::function<void()>& onFinish, bool defaultCosmetic);
    PlayerTextureCache* TexCache();
    PlayerAudio* Audio();

    engine::Ref<engine::GameObject> currentActiveBus_;
    std::string currentActiveBusId_;
    PlayerTextureCache* texCache_ = nullptr;
    PlayerAudio* playerAudio_ = nullptr;
    std::map<std::string, std::map<int, std::vector<std::string>>> containerIDListDictionaryByBusID_;
    std::map<std::string, std::vector<engine::Ref<InteractablePin>>> pinListByBusID_;
    engine::Ref<VehicleAccessoryController> accessoryController_;
};
