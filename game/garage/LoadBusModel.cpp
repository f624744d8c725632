/*
 * Shows one bus at a time under busPosition and dresses it with a livery, accessories and horns. A
 * show replaces the old preview, records its pins and the current bus, then applies either the
 * default cosmetics or the player's own. The livery methods act on currentActiveBus_, so they do
 * nothing until a show has set it. Textures and clips go through caches owned by the
 * GameController, which are looked up on demand. A stored file name is loaded from disk only after
 * CustomFileNames accepts it; otherwise the catalogue default is used.
 */
#include "game/garage/LoadBusModel.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "game/core/BusHornData.hpp"
#include "game/core/BusLiveryData.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/CustomFileNames.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "game/garage/PlayerTextureCache.hpp"
#include "game/garage/TextureHelper.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

namespace {

// A non-null result implies that the GameController exists, and callers below rely on this when
// they check the player alone and then use the controller.
Player* CurrentPlayer() {
    GameController* controller = GameController::Instance();
    return controller != nullptr ? controller->player : nullptr;
}

std::string DefaultLiveryPath(const std::string& busId) { return "Textures/" + Database::GetBus(busId).defaultLivery; }

}  // namespace

VehicleAccessoryController* LoadBusModel::AccessoryController() const { return accessoryController_.get(); }

// The lookups here only warm the cached pointers. If the controller does not exist yet they stay
// null, and later TexCache and Audio calls try again.
void LoadBusModel::Awake() {
    EventManager::AddListener<UIEvent::SetPlayerDataUI>(this, &LoadBusModel::SetUIListener);
    TexCache();
    Audio();
    // A garage that is already set is kept. Otherwise the first direct child with this name is
    // taken, deeper levels are not searched, and without a match the reference stays empty.
    if (!garage) {
        for (int i = 0; i < transform().childCount(); ++i) {
            engine::Transform* child = transform().GetChild(i);
            if (child->gameObject().name() == "garage") {
                garage = &child->gameObject();
                break;
            }
        }
    }
}

// Removes the same object and method pair that Awake registered, so that an event raised later
// does not call into a destroyed object.
void LoadBusModel::OnDestroy() {
    EventManager::RemoveListener<UIEvent::SetPlayerDataUI>(this, &LoadBusModel::SetUIListener);
}

// Returns null while there is no controller, so callers have to test the result. Once found, the
// pointer is kept and not looked up again; methods that passed the test then use texCache_
// directly.
PlayerTextureCache* LoadBusModel::TexCache() {
    if (texCache_ == nullptr) {
        if (GameController* controller = GameController::Instance()) texCache_ = &controller->TextureCache();
    }
    return texCache_;
}

PlayerAudio* LoadBusModel::Audio() {
    if (playerAudio_ == nullptr) {
        if (GameController* controller = GameController::Instance()) playerAudio_ = &controller->GetPlayerAudio();
    }
    return playerAudio_;
}

// The event's content is ignored: the bus to show is read from the player record, which therefore
// has to be up to date before the event is raised.
void LoadBusModel::SetUIListener(const UIEvent::SetPlayerDataUI&) {
    if (Player* player = CurrentPlayer()) ShowBus(player->selectedBusID, nullptr, false);
}

// Without busPosition the call returns and onFinish does not run. A call that arrives during a
// running show, for example from code triggered by it, leaves that show alone and reports
// completion at once, so onFinish does not prove that BusID is the bus on display.
void LoadBusModel::ShowBus(const std::string& BusID, const std::function<void()>& onFinish, bool defaultCosmetic) {
    if (!busPosition) return;
    if (isShowingBus) {
        if (onFinish) onFinish();
        return;
    }
    // The whole show runs within this call, so it also works while the preview is hidden (the file
    // browser deactivates it), where no sequence could run.
    IEShowBus(BusID, onFinish, defaultCosmetic);
}

void LoadBusModel::IEShowBus(const std::string& BusID, const std::function<void()>& onFinish, bool defaultCosmetic) {
    isShowingBus = true;
    if (busInGarage) {
        // Detached at once: the new preview is looked up by name under busPosition in this frame.
        busInGarage->transform().SetParent(nullptr);
        engine::Destroy(busInGarage.get());
    }
    // The old preview is already gone here. If LoadBus returns null the garage stays empty, the
    // cosmetic steps are skipped, and onFinish still runs.
    busInGarage = LoadBus(BusID);
    if (busInGarage) busInGarage->SetActive(true);
    StorePins(BusID, busInGarage.get());
    // The id is recorded even when no preview could be built, so a current id does not imply a
    // current bus.
    currentActiveBusId_ = BusID;
    // Has to be set before the cosmetic steps, because SetLivery and SetActiveLivery return early
    // without a current bus.
    currentActiveBus_ = busInGarage;
    // Looked up again for each show, since the previous controller belonged to the preview just
    // destroyed. The two accessory methods do nothing when it is null.
    accessoryController_ = busInGarage ? busInGarage->GetComponentInChildren<VehicleAccessoryController>() : nullptr;
    if (busInGarage) {
        if (defaultCosmetic) {
            SetDefaultLivery(BusID);
            SetDefaultBusAccessories(BusID);
        } else {
            SetActiveLivery(BusID);
            SetBusAccessories(BusID);
            // Takes no bus id: it loads the horns of the player's selected bus, so the selection
            // has to be stored before the show starts.
            LoadPlayerHorn(nullptr);
        }
    }
    // Cleared before the callback, so that onFinish can itself start another show instead of being
    // turned away by the guard in ShowBus.
    isShowingBus = false;
    if (onFinish) onFinish();
}

// Returns the new preview inactive; IEShowBus activates it. An empty id gives null silently, while
// an id without a template gives null and a warning.
engine::GameObject* LoadBusModel::LoadBus(const std::string& busID) {
    if (busID.empty() || !busPosition) return nullptr;
    auto preview = engine::Resources::LoadTemplate("PreviewBus/" + busID);
    if (!preview) {
        engine::Log::Warning("No preview of the bus " + busID);
        return nullptr;
    }
    engine::GameObject* bus = engine::Instantiate(preview, &busPosition->transform(), false);
    // The object carries the bare bus id as its name, which is what GetBusTransform compares
    // against.
    bus->SetName(busID);
    bus->SetActive(false);
    return bus;
}

void LoadBusModel::ReloadCurrentSelectedBus() {
    Player* player = CurrentPlayer();
    GameController* controller = GameController::Instance();
    if (player == nullptr || player->selectedBusID.empty()) return;
    // The selection is replaced only when there is a first bus to take. With no database or an
    // empty one the unknown id is kept. The player was found through the controller, so controller
    // is not null at this point.
    if (!IsBusWithIDExitst(player->selectedBusID) && controller->database != nullptr &&
        !controller->database->buses.empty()) {
        player->selectedBusID = controller->database->buses.front().id;
    }
    TitleScreenController* title = TitleScreenController::Instance();
    if (title != nullptr && title->LoadBus) title->LoadBus->ShowBus(player->selectedBusID, nullptr, false);
}

bool LoadBusModel::IsBusWithIDExitst(const std::string& id) {
    const auto all = GameController::GetAllBuses();
    return std::find(all.begin(), all.end(), id) != all.end();
}

// Commits a livery: besides dressing the preview it sets the controller's active texture and the
// BusTexture's default. Without an id the player's selected bus is used.
void LoadBusModel::SetActiveLivery(const std::optional<std::string>& selectedBusId) {
    Player* player = CurrentPlayer();
    const std::string busId = selectedBusId.value_or(player != nullptr ? player->selectedBusID : "");
    if (!currentActiveBus_ || TexCache() == nullptr) return;
    auto* busTexture = currentActiveBus_->GetComponentInChildren<BusTexture>(true);
    std::shared_ptr<engine::Texture2D> texture;
    BusLiveryModel* livery = GetBusLiveryModel(busId);
    // Both the name and the file have to be recorded; a record with one of them empty counts as no
    // custom livery.
    if (livery != nullptr && !livery->liveryName.empty() && !livery->liveryFile.empty()) {
        const std::string stored = CustomFileNames::LiveryCacheKey(livery->liveryName);
        // A stored name is used only when the game could have made it for this bus.
        if (CustomFileNames::IsStoredLiveryName(busId, livery->liveryName)) {
            texCache_->LoadTexture(stored, stored, texture, PlayerTextureCache::TexSourceType::DISK);
        } else {
            engine::Log::Warning("Ignored the stored livery " + livery->liveryName + " of " + busId);
        }
        texCache_->SetCache(stored, texture);
    }
    // One fallback for three cases: no usable record, a name that was refused, and a disk load
    // that yielded nothing.
    if (!texture) {
        const std::string path = DefaultLiveryPath(busId);
        texCache_->LoadTexture(path, path, texture, PlayerTextureCache::TexSourceType::RESOURCE);
        texCache_->SetCache(path, texture);
    }
    // Set even when the preview has no BusTexture, so the active texture does not depend on the
    // preview's components.
    if (GameController* controller = GameController::Instance()) controller->SetCurrentActiveTexture(texture);
    if (busTexture != nullptr) {
        busTexture->SetLiveryTexture(texture);
        busTexture->SetDefaultTexture(texture);
    }
    engine::Log::Info("active texture:" + (texture ? texture->name : std::string("null")));
}

BusLiveryModel* LoadBusModel::GetBusLiveryModel(const std::string& busId) {
    Player* player = CurrentPlayer();
    if (player == nullptr || !player->settings) return nullptr;
    return player->settings->customLivery.GetLivery(busId);
}

// Tries a livery on: neither the BusTexture's default nor the controller's active texture changes,
// unlike in SetActiveLivery. The liveryPath is a file name below the livery folder, and key is the
// cache key for the disk load.
void LoadBusModel::SetLivery(const std::string& busId, const std::string& liveryPath, const std::string& key,
                             bool isDefault) {
    if (!currentActiveBus_ || TexCache() == nullptr) return;
    auto* busTexture = currentActiveBus_->GetComponentInChildren<BusTexture>(true);
    std::shared_ptr<engine::Texture2D> texture;
    if (!liveryPath.empty() && !isDefault && CustomFileNames::IsStoredLiveryName(busId, liveryPath)) {
        texCache_->LoadTexture((CustomFileNames::LiveryFolder() / liveryPath).string(), key, texture,
                               PlayerTextureCache::TexSourceType::DISK);
    }
    // Reached for a requested default and also when the stored file was refused or did not load,
    // so a failed trial shows the default livery rather than leaving the preview as it was.
    if (!texture || isDefault) {
        const std::string path = DefaultLiveryPath(busId);
        texCache_->LoadTexture(path, path, texture, PlayerTextureCache::TexSourceType::RESOURCE);
    }
    if (texture && busTexture != nullptr) {
        engine::Log::Info("Apply texture to bus:" + busId);
        busTexture->SetLiveryTexture(texture);
    }
}

void LoadBusModel::SetDefaultLivery(const std::string& busId) { SetLivery(busId, "", "", true); }

// Puts a texture that is already loaded on the preview, bypassing the cache. Like SetLivery it
// leaves the BusTexture's default alone.
void LoadBusModel::ApplyTextureToCurentBus(const std::shared_ptr<engine::Texture2D>& tex) {
    if (!currentActiveBus_) return;
    if (auto* busTexture = currentActiveBus_->GetComponentInChildren<BusTexture>(true)) busTexture->SetLiveryTexture(tex);
}

void LoadBusModel::ResetTextureOnCurrentBus() {
    if (!currentActiveBus_) return;
    if (auto* busTexture = currentActiveBus_->GetComponentInChildren<BusTexture>(true)) busTexture->RevertTexture();
}

// Loads one clip per default horn in the catalogue, using the list position as the slot: three
// default horns fill slots 0, 1 and 2. The callback is handed to each load rather than called once
// at the end, and it is not called at all when the method returns early.
void LoadBusModel::LoadPlayerHorn(const std::function<void()>& onComplete) {
    Player* player = CurrentPlayer();
    GameController* controller = GameController::Instance();
    if (player == nullptr || controller->database == nullptr || Audio() == nullptr) return;
    const std::string busId = player->selectedBusID;
    const auto& horns = controller->database->defaultHorns;
    for (int index = 0; index < static_cast<int>(horns.size()); ++index) {
        BusHornModel* custom = GetBusHorn(index);
        const std::string defaultHorn = "Sounds/" + horns[static_cast<std::size_t>(index)];
        // A custom horn needs a catalogue bus, because the bus id becomes part of the folder path,
        // and a file name accepted for this very slot. The default horn is passed along as an
        // extra argument of the disk load.
        if (custom != nullptr && CustomFileNames::IsCatalogueBus(busId) &&
            CustomFileNames::IsStoredHornName(index, custom->fileName)) {
            playerAudio_->LoadAudio(index, (CustomFileNames::HornFolder(busId) / custom->fileName).string(),
                                    PlayerAudio::FileSource::DISK, onComplete, defaultHorn);
        } else {
            if (custom != nullptr) engine::Log::Warning("Ignored the stored horn " + custom->fileName + " of " + busId);
            playerAudio_->LoadAudio(index, defaultHorn, PlayerAudio::FileSource::RESOURCE, onComplete);
        }
    }
}

BusHornModel* LoadBusModel::GetBusHorn(int index) {
    Player* player = CurrentPlayer();
    if (player == nullptr || !player->settings) return nullptr;
    return player->settings->customHorn.GetBusHornModelAt(player->selectedBusID, index);
}

// Rebuilds the lookup data for the shown bus. With a null bus it returns before clearing, so the
// data of the previous show remains.
void LoadBusModel::StorePins(const std::string& busID, engine::GameObject* busObject) {
    if (busObject == nullptr) {
        engine::Log::Error("busObject is null");
        return;
    }
    // Pins are kept for one bus at a time, since they refer to objects of the live preview. The
    // container ids below are plain values and stay recorded for buses shown earlier.
    pinListByBusID_.clear();
    auto& pins = pinListByBusID_[busID];
    std::map<int, std::vector<std::string>> idsByType;
    for (InteractablePin* pin : busObject->GetComponentsInChildren<InteractablePin>(false)) {
        pins.emplace_back(pin);
        for (int type : pin->accessoryTypes) {
            // Tested per accessory type, so a pin with three types and no container logs three
            // errors. It is still in the pin list, but contributes no id.
            if (!pin->container) {
                engine::Log::Error(pin->gameObject().name() + " is null!");
                continue;
            }
            auto& ids = idsByType[type];
            // Several pins can share a container. If two pins of container 'a' both accept type 2,
            // type 2 lists 'a' once, in the order of first appearance.
            if (std::find(ids.begin(), ids.end(), pin->container->ID) == ids.end()) ids.push_back(pin->container->ID);
        }
    }
    containerIDListDictionaryByBusID_[busID] = std::move(idsByType);
}

void LoadBusModel::SetBusAccessories(const std::string&) {
    if (accessoryController_) accessoryController_->SetBusAccessories();
}

void LoadBusModel::SetDefaultBusAccessories(const std::string&) {
    if (accessoryController_) accessoryController_->SetDefaultBusAccessories();
}

// Looks at direct children only and returns the first match. A previous preview of the same bus
// would be found first if it were still attached.
engine::Transform* LoadBusModel::GetBusTransform(const std::string& busId) const {
    if (!busPosition) return nullptr;
    for (int i = 0; i < busPosition->transform().childCount(); ++i) {
        engine::Transform* child = busPosition->transform().GetChild(i);
        if (child->gameObject().name() == busId) return child;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture2D> LoadBusModel::LoadTextureFromDisk(const std::string& filePath) {
    engine::Log::Error("load texture from disk: " + filePath);
    return TextureHelper().LoadTextureFromDisk(filePath);
}
