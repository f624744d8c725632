/*
 * A picked picture is decoded, tried on the preview bus and held as a pending change until it is
 * applied, cancelled or reset. Applying goes through a payment or a rewarded advertisement, and
 * both routes meet in OnApplyLiverySuccess, which saves the picture before it clears the pending
 * state. _unsavedChanges tells whether a pick is waiting, and pickGeneration_ moves on whenever
 * the pick changes or ends, so late callbacks can tell that they are out of date.
 */
#include "game/garage/LiverySubMenu.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/CustomFileNames.hpp"
#include "game/garage/CustomFileWriter.hpp"
#include "game/garage/GarageMenu.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PaymentPopup.hpp"
#include "game/garage/PlayerTextureCache.hpp"
#include "game/garage/TextureHelper.hpp"

namespace {
// Null when there is no controller or it has no player, so callers test the result first.
Player* ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}
}  // namespace

void LiverySubMenu::Awake() {
    // The callbacks capture this reference and test it when they run, because they can fire after
    // the tab has gone.
    engine::Ref<LiverySubMenu> self(this);
    if (garageMenu) garageMenu->onBusSet.push_back([self](const std::string& id) { if (self) self->InitLiveryTab(id); });
    if (pickButton) pickButton->onClick.AddListener([self] { if (self) self->ShowFilePickerOptions(); });
    if (resetButton) resetButton->onClick.AddListener([self] { if (self) self->ConfirmResetLivery(); });
    if (applyButton) applyButton->onClick.AddListener([self] { if (self) self->ConfirmApplyLivery(); });
    if (cancelButton) cancelButton->onClick.AddListener([self] { if (self) self->CancelCustomLivery(); });
    if (resolutionToggle) {
        resolutionToggle->onValueChanged.AddListener([self](bool on) { if (self) self->useHighResolution = on; });
    }
}

// Moving the count on makes a reward still pending for this tab fail its generation check.
void LiverySubMenu::OnDestroy() { ++pickGeneration_; }

std::string LiverySubMenu::SelectedBus() const {
    Player* player = ThePlayer();
    return player ? player->selectedBusID : std::string();
}

LoadBusModel* LiverySubMenu::Preview() const {
    TitleScreenController* title = TitleScreenController::Instance();
    return title && title->LoadBus ? title->LoadBus.get() : nullptr;
}

void LiverySubMenu::SetChooseButtons(bool enable) {
    if (garageMenu && garageMenu->ChooseBusMenu) garageMenu->ChooseBusMenu->SetChooseButton(enable);
}

void LiverySubMenu::InitLiveryTab(const std::string& selectedBusID) {
    ShowLiveryPath(selectedBusID);
    ShowApplyButton(false);
}

// Ignores a bus that is not the selected one. The text is the path of the file the player picked,
// not the name of the stored copy, and is empty when the bus has no record.
void LiverySubMenu::ShowLiveryPath(const std::string& selectedBusId) {
    Player* player = ThePlayer();
    if (player == nullptr || selectedBusId != player->selectedBusID || !choosenLiveryPath) return;
    BusLiveryModel* record = player->settings->customLivery.GetLivery(selectedBusId);
    choosenLiveryPath->SetText(record ? record->liveryFile : "");
}

void LiverySubMenu::ShowApplyButton(bool show) {
    if (applyButton) applyButton->gameObject().SetActive(show);
    if (cancelButton) cancelButton->gameObject().SetActive(show);
}

void LiverySubMenu::FittingCustomLivery(const std::string& filePath) {
    if (filePath.empty()) return;  // a cancelled pick
    // The loader refuses what is not a PNG or JPEG image of a sane size; the name must say so too.
    auto texture = CustomFileNames::LiveryExtension(filePath) ? TextureHelper().LoadTextureFromDisk(filePath) : nullptr;
    // Refusal comes before any state changes, so an earlier pick that is still waiting stays
    // pending and on the preview.
    if (!texture) {
        engine::Log::Warning("Picked livery refused: " + filePath);
        PaymentPopup::Refused();
        return;
    }
    _unsavedChanges = true;
    // An advertisement started for the previous pick must not pay for this one.
    ++pickGeneration_;
    // The preview takes the texture before the move below, which leaves the local pointer empty.
    if (LoadBusModel* preview = Preview()) preview->ApplyTextureToCurentBus(texture);
    _selectedLivery = std::move(texture);
    _selectedLiveryPath = filePath;
    if (choosenLiveryPath) choosenLiveryPath->SetText(filePath);
    ShowApplyButton(true);
    // The choose buttons stay off while a pick is pending; applying, cancelling and resetting each
    // turn them on again.
    SetChooseButtons(false);
}

void LiverySubMenu::ConfirmApplyLivery() {
    engine::Ref<LiverySubMenu> self(this);
    PaymentPopup::Send("popup_livery_fee", [self] { if (self) self->ApplyCustomLivery(); },
                       [self] { if (self) self->WatchRewardedAd(); });
}

// Hands the payment to the CustomLivery event with two callbacks. Success saves the pick, a lack
// of money leads to the side-job page, and an error offers the file picker again.
void LiverySubMenu::ApplyCustomLivery() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("process custom livery", LoadingMode::Plain, true, {}));
    engine::Ref<LiverySubMenu> self(this);
    auto onComplete = [self](TransactionResult result) {
        if (self && result == TransactionResult::OutOfMoney && self->PageHolder()) {
            self->PageHolder()->Goto(MenuNames::SideJobMenu);
        }
        if (self && result == TransactionResult::Success) self->OnApplyLiverySuccess();
        // This stands outside the self tests so that the loading screen closes even when the tab
        // is gone.
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    };
    auto onError = [self] {
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        if (self) self->ShowFilePickerOptions();
    };
    EventManager::TriggerEvent(GameplayEvent::CustomLivery(onComplete, onError));
}

void LiverySubMenu::WatchRewardedAd() {
    if (AdManager::instance == nullptr) return;
    engine::Ref<LiverySubMenu> self(this);
    // If the count is 3 when the advertisement starts and the player cancels, it becomes 4 and the
    // reward is dropped.
    const int generation = pickGeneration_;
    // A reward that arrives after this pick was applied, cancelled or reset saves nothing.
    AdManager::instance->ShowRewardAd([self, generation] {
        if (self && self->_unsavedChanges && self->pickGeneration_ == generation) self->OnVideoRewarded();
    });
}

void LiverySubMenu::OnVideoRewarded() { OnApplyLiverySuccess(); }

// Both payment routes end here. The save comes first, since everything after it treats the livery
// as applied.
void LiverySubMenu::OnApplyLiverySuccess() {
    if (!_selectedLivery) return;
    if (!SaveSelectedLivery(_selectedLivery)) {
        // Nothing was applied: the old copy and record stay, and the pick waits to be applied again.
        PaymentPopup::NotSaved();
        return;
    }
    _unsavedChanges = false;
    ++pickGeneration_;
    if (LoadBusModel* preview = Preview(); preview && preview->CurrentActiveBus()) {
        if (auto* livery = preview->CurrentActiveBus()->GetComponentInChildren<BusTexture>(true)) {
            livery->SetDefaultTexture(_selectedLivery);
        }
    }
    if (GameController* controller = GameController::Instance()) controller->SetCurrentActiveTexture(_selectedLivery);
    ShowApplyButton(false);
    SetChooseButtons(true);
    // A reset sets the same flag; a cancel does not, because it changes no record.
    engine::StoredSettings::SetInt("liveryChanged", 1);
}

// The order is file, record, settings, cache. Each failure returns before the record is touched,
// so the settings do not name a picture that was not written.
bool LiverySubMenu::SaveSelectedLivery(const std::shared_ptr<engine::Texture2D>& texture) {
    Player* player = ThePlayer();
    const std::string id = SelectedBus();
    // The name is empty when no file name can be built from the bus id and the picked path, and
    // nothing is written then.
    const auto name = CustomFileNames::LiveryFileName(id, _selectedLiveryPath);
    if (player == nullptr || !texture || !name) {
        engine::Log::Error("Livery not saved: the selected bus " + id + " is no catalogue bus");
        return false;
    }
    const std::filesystem::path folder = CustomFileNames::LiveryFolder();
    // The overloads taking an error code report file system errors through it instead of throwing.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        engine::Log::Info("Target directory " + folder.string() + "/ is created");
        std::filesystem::create_directories(folder, error);
    }
    // The encoder follows the extension of the built name, so content and name agree: a name
    // ending in .png is written as PNG, any other as JPEG at quality 75.
    const bool png = std::filesystem::path(*name).extension() == SuffixPNG;
    const auto bytes = png ? texture->EncodeToPNG() : texture->EncodeToJPG(75);
    const std::filesystem::path path = folder / *name;
    // An empty buffer means that encoding failed; it must not replace the old copy. A value in
    // failure holds the reason, and no value means success.
    const auto failure = bytes.empty() ? std::optional<std::string>("the picture could not be encoded")
                                       : CustomFileWriter::Replace(path, bytes);
    if (failure) {
        engine::Log::Error("Livery not written to " + path.string() + ": " + *failure);
        return false;
    }
    BusLiveryData& liveries = player->settings->customLivery;
    // A bus with a record has it updated in place, so applying twice does not add a second one.
    if (BusLiveryModel* record = liveries.GetLivery(id)) {
        record->liveryName = *name;
        record->liveryFile = _selectedLiveryPath;
    } else {
        liveries.AddLivery(BusLiveryModel{id, *name, _selectedLiveryPath});
    }
    player->settings->Save();
    // The cache answers the next show of this bus with the texture just applied.
    if (GameController* controller = GameController::Instance()) {
        controller->TextureCache().SetCache(CustomFileNames::LiveryCacheKey(*name), texture);
    }
    return true;
}

void LiverySubMenu::ConfirmResetLivery() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "confirmationdialogue_areyousure";
    param->message = "confirmationdialogue_livery_reset";
    engine::Ref<LiverySubMenu> self(this);
    param->actions.emplace_back("popup_yes", [self] { if (self) self->ResetLivery(); });
    // This button carries no action, so choosing it leaves the livery as it was.
    param->actions.emplace_back("popup_cancel");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void LiverySubMenu::ResetLivery() {
    Player* player = ThePlayer();
    if (player == nullptr) return;
    _unsavedChanges = false;
    // A reset also ends a pending pick, so its advertisement reward no longer counts.
    ++pickGeneration_;
    const std::string id = SelectedBus();
    player->settings->customLivery.RemoveLivery(id);
    _selectedLivery.reset();
    player->settings->Save();
    // The record is removed before the preview is asked for this bus's livery again. Without a
    // preview, the controller's active texture is cleared directly.
    if (LoadBusModel* preview = Preview()) {
        preview->SetActiveLivery(id);
    } else if (GameController* controller = GameController::Instance()) {
        controller->SetCurrentActiveTexture(nullptr);
    }
    if (choosenLiveryPath) choosenLiveryPath->SetText("");
    ShowApplyButton(false);
    SetChooseButtons(true);
    engine::StoredSettings::SetInt("liveryChanged", 1);
}

// Drops the pick without touching the record or the settings, so the path shown goes back to the
// recorded one.
void LiverySubMenu::CancelCustomLivery() {
    _unsavedChanges = false;
    ++pickGeneration_;
    if (LoadBusModel* preview = Preview()) preview->ResetTextureOnCurrentBus();
    _selectedLivery.reset();
    ShowLiveryPath(SelectedBus());
    ShowApplyButton(false);
    SetChooseButtons(true);
}

void LiverySubMenu::ShowTab() {
    SetTabVisible(true);
    ShowLiveryPath(SelectedBus());
    ShowApplyButton(false);
}

// Leaving the tab this way discards a pending pick without asking.
void LiverySubMenu::HideTab() {
    SetTabVisible(false);
    if (_unsavedChanges) CancelCustomLivery();
}

void LiverySubMenu::HideTab(int targetTab) {
    // With a pick pending the tab stays open and only the question is prepared, holding the tab
    // the player wanted.
    if (_unsavedChanges && tabHandler) {
        engine::Ref<LiverySubMenu> self(this);
        engine::Ref<GarageTabs> tabs = tabHandler;
        tabHandler->SetUnsavedChangesPopupParam(
            [self, tabs, targetTab] {
                // Hiding comes first because it cancels the pick: the repeated tab click then
                // finds no unsaved changes and is not held up again.
                if (self) self->HideTab();
                if (tabs) tabs->OnTabClicked(targetTab);
            },
            {});
        return;
    }
    HideTab();
    // Clears the prepared question, so one left from an earlier pick is not asked after the tab
    // has closed.
    if (tabHandler) tabHandler->ResetUnsavedChangesPopupParam();
}
