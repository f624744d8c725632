#include "game/garage/LoadBusModel.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/CustomFiles.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

void LoadBusModel::ReloadCurrentSelectedBus() {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->player == nullptr || controller->database == nullptr) {
        return;
    }
    Player& player = *controller->player;
    if (player.selectedBusID.empty()) {
        return;
    }
    const auto& buses = controller->database->buses;
    if (Database::GetBus(player.selectedBusID).id.empty() && !buses.empty()) {
        player.selectedBusID = buses.front().id;
    }
    TitleScreenController* title = TitleScreenController::Instance();
    if (title && title->LoadBus) {
        title->LoadBus->ShowBus(player.selectedBusID, {}, false);
        title->LoadBus->SetActiveLivery(player.selectedBusID);
        title->LoadBus->LoadPlayerHorn({});
    }
}

bool LoadBusModel::IsBusWithIDExitst(const std::string& id) {
    for (const std::string& bus : GameController::GetAllBuses()) {
        if (bus == id) return true;
    }
    return false;
}

void LoadBusModel::ShowBus(const std::string& busID, std::function<void()> onFinish, bool defaultCosmetic) {
    if (busInGarage) engine::Destroy(busInGarage.get());
    busInGarage = {};
    _currentActiveBusId = busID;
    if (auto preview = engine::Resources::LoadTemplate("PreviewBus/" + busID)) {
        engine::Transform* parent = busPosition ? &busPosition->transform() : &gameObject().transform();
        engine::GameObject* bus = engine::Instantiate(preview, parent);
        bus->SetName(busID);
        busInGarage = bus;
    }
    if (defaultCosmetic) {
        SetDefaultLivery(busID);
        SetDefaultBusAccessories(busID);
    } else {
        SetActiveLivery(busID);
        SetBusAccessories(busID);
    }
    if (onFinish) onFinish();
}

BusTexture* LoadBusModel::PreviewTexture() const {
    return busInGarage ? busInGarage->GetComponentInChildren<BusTexture>(true) : nullptr;
}

std::shared_ptr<engine::Texture2D> LoadBusModel::LoadStoredLivery(const std::string& busId,
                                                                  const std::string& liveryName) const {
    const auto copy = CustomFiles::LiveryCopy(busId, liveryName);
    if (!copy) {
        engine::Log::Warning("Livery record of " + busId + " names no livery copy: " + liveryName);
        return nullptr;
    }
    std::string why;
    auto texture = CustomFiles::LoadLivery(copy->string(), &why);
    if (!texture) engine::Log::Warning("Livery copy " + copy->string() + " not loaded: " + why);
    return texture;
}

void LoadBusModel::SetLivery(const std::string& busId, const std::string& liveryName, const std::string&,
                             bool isDefault) {
    BusTexture* livery = PreviewTexture();
    if (livery == nullptr) return;
    auto texture = isDefault ? nullptr : LoadStoredLivery(busId, liveryName);
    if (texture) {
        livery->SetLiveryTexture(texture);
    } else {
        livery->RevertTexture();
    }
}

void LoadBusModel::SetActiveLivery(const std::string& selectedBusId) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->player == nullptr) return;
    const std::string id = selectedBusId.empty() ? controller->player->selectedBusID : selectedBusId;
    std::shared_ptr<engine::Texture2D> texture;
    if (BusLiveryModel* record = controller->player->settings->customLivery.GetLivery(id)) {
        texture = LoadStoredLivery(id, record->liveryName);
    }
    if (BusTexture* livery = PreviewTexture()) livery->SetDefaultTexture(texture);
    controller->SetCurrentActiveTexture(texture);
}

void LoadBusModel::ApplyTextureToCurentBus(const std::shared_ptr<engine::Texture2D>& tex) {
    if (BusTexture* livery = PreviewTexture()) livery->SetLiveryTexture(tex);
}

void LoadBusModel::ResetTextureOnCurrentBus() {
    if (BusTexture* livery = PreviewTexture()) livery->RevertTexture();
}

void LoadBusModel::SetBusAccessories(const std::string&) {
    if (!busInGarage) return;
    if (auto* accessories = busInGarage->GetComponentInChildren<VehicleAccessoryController>(true)) {
        accessories->SetBusAccessories();
    }
}

void LoadBusModel::SetDefaultBusAccessories(const std::string&) {}

void LoadBusModel::LoadPlayerHorn(const std::function<void()>& onComplete) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->player == nullptr || controller->database == nullptr) return;
    const std::string& busId = controller->player->selectedBusID;
    PlayerAudio& audio = controller->GetPlayerAudio();
    const auto& horns = controller->database->defaultHorns;
    for (int slot = 0; slot < static_cast<int>(horns.size()); ++slot) {
        std::shared_ptr<engine::AudioClip> clip;
        if (BusHornModel* record = controller->player->settings->customHorn.GetBusHornModelAt(busId, slot)) {
            if (const auto copy = CustomFiles::HornCopy(busId, slot, record->fileName)) {
                std::string why;
                clip = CustomFiles::LoadHorn(copy->string(), &why);
                if (!clip) engine::Log::Warning("Horn copy " + copy->string() + " not loaded: " + why);
            }
        }
        if (!clip) clip = engine::AudioClip::Load("Sounds/" + horns[static_cast<std::size_t>(slot)]);
        audio.SetAudio(slot, clip);
        if (onComplete) onComplete();
    }
}
