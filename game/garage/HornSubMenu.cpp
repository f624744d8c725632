/*
 * Lets the player replace a bus's horns with sound files, one row of customHornMenu per horn slot.
 * A picked file waits in its row as clip, path and bytes with the unsaved flag set; it reaches the
 * disk and the settings when OnApplyHornSuccess, run after a successful payment, calls SaveHorn
 * for each unsaved row. Picking turns the bus choice off until nothing is unsaved, because saving
 * goes to the bus selected at that moment. Applying and cancelling both raise applyGeneration_,
 * which marks an ad reward asked for earlier as outdated.
 */
#include "game/garage/HornSubMenu.hpp"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/CustomFileNames.hpp"
#include "game/garage/CustomFileWriter.hpp"
#include "game/garage/GarageMenu.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PaymentPopup.hpp"
#include "game/garage/PlayerAudio.hpp"

namespace {
Player* ThePlayer() {
    GameController* controller = GameController::Instance();
    return controller ? controller->player : nullptr;
}

std::string ChooseText() {
    GameController* controller = GameController::Instance();
    return controller ? controller->GetLanguage("garage_horn_btnchoose").value_or("garage_horn_btnchoose")
                      : "garage_horn_btnchoose";
}
}  // namespace

// Drops a pick together with its unsaved flag and shows the choose text again; the caller passes
// the clip the slot falls back to.
void CustomHornMenu::Reset(std::shared_ptr<engine::AudioClip> defaultClip) {
    if (pathText) pathText->SetText(ChooseText());
    unsaved = false;
    clip = std::move(defaultClip);
    pickedPath.clear();
    bytes.clear();
}

void HornSubMenu::Awake() {
    engine::Ref<HornSubMenu> self(this);
    if (garageMenu) {
        garageMenu->onBusSet.push_back([self](const std::string& id) {
            if (self) self->LoadPlayerHornDetailIntoMenu(id);
        });
    }
    for (int j = 0; j < static_cast<int>(customHornMenu.size()); ++j) {
        CustomHornMenu& row = customHornMenu[static_cast<std::size_t>(j)];
        if (row.hornButton) row.hornButton->onClick.AddListener([self, j] { if (self) self->CheckSound(j); });
        if (row.pickButton) {
            row.pickButton->onClick.AddListener([self, j] {
                if (!self) return;
                // OnFilePicked gets a path but no row, so the clicked row is remembered here.
                self->_indexPickButtonClicked = j;
                self->ShowFilePickerOptions();
            });
        }
        if (row.resetButton) row.resetButton->onClick.AddListener([self, j] { if (self) self->ConfirmResetHorn(j); });
    }
    if (applyButton) applyButton->onClick.AddListener([self] { if (self) self->ConfirmApplyHorn(); });
    if (cancelButton) cancelButton->onClick.AddListener([self] { if (self) self->CancelCustomHorn(); });
}

// Rows and default horns can differ in number, and the smaller count wins: 5 horns with 3 rows
// give 3 slots. Without a controller or a database it is 0, and no pick is accepted.
int HornSubMenu::SlotCount() const {
    GameController* controller = GameController::Instance();
    const int horns = controller && controller->database ? static_cast<int>(controller->database->defaultHorns.size()) : 0;
    return std::min(horns, static_cast<int>(customHornMenu.size()));
}

std::string HornSubMenu::SelectedBus() const {
    Player* player = ThePlayer();
    return player ? player->selectedBusID : std::string();
}

void HornSubMenu::SetChooseButtons(bool enable) {
    if (garageMenu && garageMenu->ChooseBusMenu) garageMenu->ChooseBusMenu->SetChooseButton(enable);
}

void HornSubMenu::SetLabel(CustomHornMenu& row, const std::string& text) {
    if (row.pathText) row.pathText->SetText(text);
}

// Fills the rows from what is stored for the bus: the clip from the player's audio, the label from
// the settings record, or the choose text where there is none. Picked files are dropped but the
// unsaved flags are left alone, so a caller with pending picks must clear the flags too, as
// CancelCustomHorn does.
void HornSubMenu::LoadPlayerHornDetailIntoMenu(const std::string& selectedBusID) {
    Player* player = ThePlayer();
    if (player == nullptr) return;
    PlayerAudio& audio = GameController::Instance()->GetPlayerAudio();
    for (int slot = 0; slot < SlotCount(); ++slot) {
        CustomHornMenu& row = customHornMenu[static_cast<std::size_t>(slot)];
        row.clip = audio.GetAudioClip(slot);
        row.pickedPath.clear();
        row.bytes.clear();
        const BusHornModel* record = player->settings->customHorn.GetBusHornModelAt(selectedBusID, slot);
        SetLabel(row, record ? record->originalPath : ChooseText());
    }
}

void HornSubMenu::OnFilePicked(const std::string& filePath) {
    const int r = _indexPickButtonClicked;
    if (filePath.empty() || r < 0 || r >= SlotCount()) return;
    PlayerAudio::FileRequest request;
    // The name is checked first, so a file with another kind of name is not requested at all.
    if (CustomFileNames::HornExtension(filePath)) {
        request = PlayerAudio::RequestFile(filePath);
    } else {
        request.error = "not a sound file name";
    }
    // A refused file leaves the row as it was, with an earlier pick still waiting.
    if (!request.success) {
        engine::Log::Warning("Picked horn refused: " + request.error);
        PaymentPopup::Refused();
        return;
    }
    CustomHornMenu& row = customHornMenu[static_cast<std::size_t>(r)];
    row.unsaved = true;
    row.clip = std::move(request.audioClip);
    row.pickedPath = filePath;
    // SaveHorn later writes these bytes, so the source file may change or vanish before the horn
    // is applied.
    row.bytes = std::move(request.bytes);
    SetLabel(row, filePath);
    ShowApplyButton(true);
    SetChooseButtons(false);
}

void HornSubMenu::CheckSound(int index) {
    if (index < 0 || index >= static_cast<int>(customHornMenu.size()) || !source) return;
    const auto& clip = customHornMenu[static_cast<std::size_t>(index)].clip;
    if (!clip) return;
    if (source->isPlaying() && source->clip() == clip) {
        source->Stop();
        return;
    }
    source->SetClip(clip);
    source->Play();
}

void HornSubMenu::ConfirmApplyHorn() {
    engine::Ref<HornSubMenu> self(this);
    PaymentPopup::Send("popup_horn_fee", [self] { if (self) self->ApplyCustomHorn(); },
                       [self] { if (self) self->WatchRewardedAd(); });
}

// Hands the payment to GameplayEvent::CustomHorn with two callbacks. Success saves the picks,
// OutOfMoney opens the side job page, and another result saves nothing; an error brings the file
// source popup back. Both callbacks take the loading screen down even when this tab no longer
// exists.
void HornSubMenu::ApplyCustomHorn() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("process custom horn", LoadingMode::Plain, true, {}));
    engine::Ref<HornSubMenu> self(this);
    auto onComplete = [self](TransactionResult result) {
        if (self && result == TransactionResult::OutOfMoney && self->PageHolder()) {
            self->PageHolder()->Goto(MenuNames::SideJobMenu);
        }
        if (self && result == TransactionResult::Success) self->OnApplyHornSuccess();
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    };
    auto onError = [self] {
        if (self) self->ShowFilePickerOptions();
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    };
    EventManager::TriggerEvent(GameplayEvent::CustomHorn(onComplete, onError));
}

void HornSubMenu::WatchRewardedAd() {
    if (AdManager::instance == nullptr) return;
    engine::Ref<HornSubMenu> self(this);
    const int generation = applyGeneration_;
    AdManager::instance->ShowRewardAd([self, generation] {
        // The reward counts only for the picks the ad was started for. Started at generation 4 and
        // followed by a cancel, it finds 5 and does nothing, even if a new file has been picked
        // since.
        if (self && self->applyGeneration_ == generation && self->AnyUnsavedChanges()) self->OnVideoRewarded();
    });
}

void HornSubMenu::OnApplyHornSuccess() {
    ++applyGeneration_;
    bool allSaved = true;
    for (int index = 0; index < static_cast<int>(customHornMenu.size()); ++index) {
        if (customHornMenu[static_cast<std::size_t>(index)].unsaved) {
            // SaveHorn stands left of the && so that it still runs after an earlier failure. With
            // rows 0, 1 and 2 unsaved and 1 failing to write, 0 and 2 are saved and 1 stays
            // unsaved.
            allSaved = SaveHorn(customHornMenu[static_cast<std::size_t>(index)], index) && allSaved;
        }
    }
    if (!allSaved) {
        // A slot whose copy could not be written keeps its old horn and waits to be applied again.
        PaymentPopup::NotSaved();
        return;
    }
    ShowApplyButton(false);
    SetChooseButtons(true);
}

// Writes the copy first, then the settings record and the player's audio, so a failed write
// changes neither of them. hornData is a copy of the row, which is why the unsaved flag is cleared
// through customHornMenu.
bool HornSubMenu::SaveHorn(CustomHornMenu hornData, int index) {
    Player* player = ThePlayer();
    const std::string id = SelectedBus();
    const auto name = CustomFileNames::HornFileName(index, hornData.pickedPath);
    if (player == nullptr || !CustomFileNames::IsCatalogueBus(id) || !name) {
        engine::Log::Error("Horn not saved: the selected bus " + id + " is no catalogue bus");
        return false;
    }
    const std::filesystem::path folder = CustomFileNames::HornFolder(id);
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        engine::Log::Info("Target directory " + folder.string() + "/ is created");
        std::filesystem::create_directories(folder, error);
    }
    if (hornData.clip) {
        // The new copy replaces the old one only once it is whole; a failure leaves the slot as it was.
        if (const auto failure = CustomFileWriter::Replace(folder / *name, hornData.bytes)) {
            engine::Log::Error("Horn not written to " + (folder / *name).string() + ": " + *failure);
            return false;
        }
        customHornMenu[static_cast<std::size_t>(index)].unsaved = false;
    }
    BusHornData& horns = player->settings->customHorn;
    if (BusHornModel* record = horns.GetBusHornModelAt(id, index)) {
        // An old copy of another kind (Horn-001.mp3 before Horn-001.wav) goes once the new one is there.
        if (record->fileName != *name && CustomFileNames::IsStoredHornName(index, record->fileName)) {
            // An equal name means the new copy has already taken the old one's place, and removing
            // it would delete the new horn. This has to run before the record below gets the new
            // name.
            std::filesystem::remove(folder / record->fileName, error);
        }
    }
    // After a pick the label holds the full path, which LoadPlayerHornDetailIntoMenu shows again
    // from originalPath.
    const std::string label = hornData.pathText ? hornData.pathText->text() : std::string();
    if (BusHornModel* record = horns.GetBusHornModelAt(id, index)) {
        record->fileName = *name;
        record->originalPath = label;
    } else {
        horns.AddBusHornModel(id, BusHornModel{id, index, *name, label});
    }
    player->settings->Save();
    GameController::Instance()->GetPlayerAudio().SetAudio(index, hornData.clip, nullptr);
    return true;
}

void HornSubMenu::ConfirmResetHorn(int index) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "confirmationdialogue_areyousure";
    param->message = "confirmationdialogue_horn_reset";
    engine::Ref<HornSubMenu> self(this);
    param->actions.emplace_back("popup_yes", [self, index] { if (self) self->ResetHorn(index); });
    param->actions.emplace_back("popup_cancel");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

// Puts a slot back to its default horn and drops a pick waiting in the row. The file is removed
// while the record still exists, since the record holds its name; the row's clip is fetched after
// RemoveAudioClip, so that it is no longer the custom one.
void HornSubMenu::ResetHorn(int index) {
    Player* player = ThePlayer();
    if (player == nullptr || index < 0 || index >= static_cast<int>(customHornMenu.size())) return;
    StopAudio();
    const std::string id = SelectedBus();
    BusHornData& horns = player->settings->customHorn;
    if (BusHornModel* record = horns.GetBusHornModelAt(id, index)) {
        std::error_code error;
        if (CustomFileNames::IsCatalogueBus(id) && CustomFileNames::IsStoredHornName(index, record->fileName)) {
            std::filesystem::remove(CustomFileNames::HornFolder(id) / record->fileName, error);
        }
    }
    horns.RemoveBusHornModel(id, index);
    PlayerAudio& audio = GameController::Instance()->GetPlayerAudio();
    audio.RemoveAudioClip(index);
    player->settings->Save();
    if (TitleScreenController* title = TitleScreenController::Instance(); title && title->LoadBus) {
        title->LoadBus->LoadPlayerHorn({});
    }
    customHornMenu[static_cast<std::size_t>(index)].Reset(audio.GetAudioClip(index));
    // Other rows may still hold picks, so the buttons change only when none is left.
    if (!AnyUnsavedChanges()) {
        ShowApplyButton(false);
        SetChooseButtons(true);
    }
}

// Raises the generation so that an ad still running for the dropped picks applies nothing, then
// refills the rows from the stored horns.
void HornSubMenu::CancelCustomHorn() {
    ++applyGeneration_;
    CancelAllUnsavedChanges();
    StopAudio();
    LoadPlayerHornDetailIntoMenu(SelectedBus());
    ShowApplyButton(false);
    SetChooseButtons(true);
}

void HornSubMenu::ShowApplyButton(bool show) {
    if (applyButton) applyButton->gameObject().SetActive(show);
    if (cancelButton) cancelButton->gameObject().SetActive(show);
}

void HornSubMenu::CancelAllUnsavedChanges() {
    for (auto& row : customHornMenu) row.unsaved = false;
}

bool HornSubMenu::AnyUnsavedChanges() const {
    for (const auto& row : customHornMenu) {
        if (row.unsaved) return true;
    }
    return false;
}

void HornSubMenu::StopAudio() {
    if (source && source->isPlaying()) source->Stop();
}

void HornSubMenu::ShowTab() {
    SetTabVisible(true);
    LoadPlayerHornDetailIntoMenu(SelectedBus());
}

// Leaves without asking and drops unsaved picks; the tab bar calls it when the garage closes, and
// the yes action of the leave popup before it switches.
void HornSubMenu::HideTab() {
    SetTabVisible(false);
    if (AnyUnsavedChanges()) CancelCustomHorn();
    StopAudio();
}

// Refuses by storing a popup with the tab bar and staying open. Yes calls HideTab, which clears
// the flags, then OnTabClicked, whose new request finds nothing unsaved and goes through; cancel
// has no action and keeps the picks.
void HornSubMenu::HideTab(int targetTab) {
    if (AnyUnsavedChanges() && tabHandler) {
        engine::Ref<HornSubMenu> self(this);
        engine::Ref<GarageTabs> tabs = tabHandler;
        tabHandler->SetUnsavedChangesPopupParam(
            [self, tabs, targetTab] {
                if (self) self->HideTab();
                if (tabs) tabs->OnTabClicked(targetTab);
            },
            {});
        return;
    }
    HideTab();
    // A popup kept from an earlier refusal would otherwise stay with the tab bar and stop later
    // switches.
    if (tabHandler) tabHandler->ResetUnsavedChangesPopupParam();
}
