// The bus preview of the menu scene: the shown bus, its livery (trial and committed), accessories and horns.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Texture2D;
}
class BusTexture;

/// The menu scene's bus preview, held by the title controller. A show builds "PreviewBus/<id>"
/// under `busPosition` (or under its own object) at once and then calls its completion.
class LoadBusModel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> busPosition;
    engine::Ref<engine::GameObject> busInGarage;
    /// Per bus id: accessory type to the ids of the mount points that accept it.
    std::map<std::string, std::map<int, std::vector<std::string>>> containerIDListDictionaryByBusID;

    const std::string& CurrentActiveBusId() const { return _currentActiveBusId; }

    /// When the player record exists and its selected bus id is not empty, replaces an id that no
    /// catalogue bus has by the id of the catalogue's first bus (an empty id is left alone); then
    /// shows the selected bus with its livery and horns on the scene's preview, when there is one.
    static void ReloadCurrentSelectedBus();
    static bool IsBusWithIDExitst(const std::string& id);

    /// Shows a bus; `defaultCosmetic` shows its default livery and accessories (the shop), else
    /// the player's own.
    void ShowBus(const std::string& busID, std::function<void()> onFinish, bool defaultCosmetic);
    /// Commits the bus's current livery (the player's own, else the default) on the preview and
    /// as the game controller's active texture (the spawned bus wears it).
    void SetActiveLivery(const std::string& selectedBusId);
    /// Shows a livery without committing it: the stored copy `liveryName` of the bus, or the default.
    void SetLivery(const std::string& busId, const std::string& liveryName, const std::string& key, bool isDefault);
    void SetDefaultLivery(const std::string& busId) { SetLivery(busId, "", "", true); }
    void ApplyTextureToCurentBus(const std::shared_ptr<engine::Texture2D>& tex);
    void ResetTextureOnCurrentBus();
    void SetBusAccessories(const std::string& busID);
    void SetDefaultBusAccessories(const std::string& busID);
    /// Loads every horn slot of the selected bus into the game controller's clip cache: the
    /// player's copy where one is recorded, else the catalogue's default horn. `onComplete` runs
    /// once per slot.
    void LoadPlayerHorn(const std::function<void()>& onComplete);
    /// The preview's livery component, or null.
    BusTexture* PreviewTexture() const;

private:
    std::shared_ptr<engine::Texture2D> LoadStoredLivery(const std::string& busId, const std::string& liveryName) const;

    std::string _currentActiveBusId;
};
