/*
 * Offers rewarded advertisements as jobs and pays for each one watched. Activation loads the
 * stored count into HeaderMenu::jobid, which SetUI turns into texts and buttons; the offer button
 * asks AdManager for an advertisement, whose callback reaches RewardProcess through GrantReward.
 * There the current count sets the pay, then drops by one and is stored, and the page is refreshed
 * before a popup confirms. The popup and the close button both end in CloseSideJobMenu, which goes
 * back a page and hides the banner.
 */
#include "game/core/SideJobsDialog.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/HeaderMenu.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"

namespace {
// The spelling is part of the saved data: changing it would make a device with a stored count fall
// back to the default of 3.
constexpr const char* kJobsKey = "AvalibleJob";
constexpr int kJobsPerDay = 3;

void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
    if (button) {
        button->gameObject().SetActive(active);
    }
}

void SetTextActive(const engine::Ref<engine::Text>& text, bool active) {
    if (text) {
        text->gameObject().SetActive(active);
    }
}

void ShowBigBanner(bool show) {
    if (AdManager::instance == nullptr) {
        return;
    }
    if (show) {
        AdManager::instance->ShowBigBanner();
    } else {
        AdManager::instance->HideBigBanner();
    }
}
}  // namespace

// Takes the count before the job is deducted, so going from 3 to 0 pays 30000 + 20000 + 20000 =
// 70000.
int SideJobsDialog::RewardFor(int count) {
    if (count == 3) {
        return kRewardFirst;
    }
    return count == 2 || count == 1 ? kRewardLater : 0;
}

// Only the offer and close buttons get a listener here; the run-out and wait buttons are just
// switched on and off to show a state.
void SideJobsDialog::Start() {
    engine::Ref<SideJobsDialog> self(this);
    if (CeperanTersedia) {
        CeperanTersedia->onClick.AddListener([self] {
            if (self) self->DoSideJob();
        });
    }
    if (CloseButton) {
        CloseButton->onClick.AddListener([self] {
            if (self) self->CloseButtonOnClick();
        });
    }
}

void SideJobsDialog::OnEnable() {
    // The navigator gets a callback that hides the banner shown at the end of this method, as
    // CloseSideJobMenu does for the page's own buttons.
    if (Holder) {
        Holder->SetupNavigator(MenusHolder::NavigatorType::Back, [] { ShowBigBanner(false); });
    }
    // A stored count beyond a day's jobs would offer a reward that is never paid.
    HeaderMenu::jobid = std::clamp(engine::StoredSettings::GetInt(kJobsKey, kJobsPerDay), 0, kJobsPerDay);
    CheckAvailableSideJobsProcess();
    ShowBigBanner(true);
}

void SideJobsDialog::Show() { gameObject().SetActive(true); }

void SideJobsDialog::Hide() { gameObject().SetActive(false); }

void SideJobsDialog::CheckAvailableSideJobsProcess() {
    EventManager::TriggerEvent(UIEvent::ShowLoading("check available side jobs", LoadingMode::Plain, true, nullptr));
    SetUI(HeaderMenu::jobid);
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    if (Header) {
        Header->SetAvailableSideJobs();
    }
}

// A count above 3 is shown as 3. The amounts here are fixed texts, so a change to kRewardFirst or
// kRewardLater must be made here as well.
void SideJobsDialog::SetUI(int count) {
    if (count == 0) {
        if (UpahValueText) UpahValueText->SetText("-");
        if (CeperanTersediaText) CeperanTersediaText->SetText("0");
        EnableSideJobButton(SideJobButtonType::Runout);
        return;
    }
    engine::Log::Info(std::to_string(count));
    const int limited = std::min(count, kJobsPerDay);
    if (UpahValueText) {
        if (limited == 1 || limited == 2) {
            UpahValueText->SetText("Rp. 20,000");
        } else if (limited == 3) {
            UpahValueText->SetText("Rp. 30,000");
        }
    }
    if (CeperanTersediaText) CeperanTersediaText->SetText(std::to_string(limited));
    EnableSideJobButton(SideJobButtonType::Available);
}

// An unknown type changes nothing. Otherwise the three buttons are compared with the same type, so
// no two of them can be active together.
void SideJobsDialog::EnableSideJobButton(SideJobButtonType type) {
    switch (type) {
        case SideJobButtonType::Available:
        case SideJobButtonType::Runout:
        case SideJobButtonType::Wait:
            break;
        default:
            return;
    }
    SetButtonActive(CeperanTersedia, type == SideJobButtonType::Available);
    SetButtonActive(CeperanHabis, type == SideJobButtonType::Runout);
    SetButtonActive(CeperanTunggu, type == SideJobButtonType::Wait);
    SetTextActive(CeperanTungguNoticeText, type == SideJobButtonType::Wait);
}

void SideJobsDialog::DoSideJob() {
    engine::Log::Info("Do sidejob");
    // With no AdManager the press has no effect: no advertisement, no reward and no job used up.
    if (AdManager::instance == nullptr) {
        return;
    }
    engine::Ref<SideJobsDialog> self(this);
    AdManager::instance->ShowRewardAd([self] {
        if (self) self->OnVideoRewarded();
    });
}

void SideJobsDialog::OnVideoRewarded() {
    // A reward left pending while the page was closed is granted by a later advertisement's
    // close; an inactive page cannot run a timed sequence, so it grants at once.
    if (!gameObject().activeInHierarchy()) {
        GrantReward();
        return;
    }
    StartRoutine(RewardRoutine());
}

void SideJobsDialog::GrantReward() {
    engine::Log::Info("This is executed from the main thread");
    if (DialogObject) {
        DialogObject->SetActive(false);
    }
    RewardProcess();
}

// The reward is granted before the first suspension; the co_await makes the function a coroutine
// and leaves nothing to do afterwards.
engine::Routine SideJobsDialog::RewardRoutine() {
    GrantReward();
    co_await engine::NextFrame();
}

void SideJobsDialog::RewardProcess() {
    EventManager::TriggerEvent(UIEvent::LogText("start reward process"));
    EventManager::TriggerEvent(UIEvent::ShowLoading("reward process", LoadingMode::Plain, true, nullptr));
    GameController* controller = GameController::Instance();
    if (controller != nullptr && controller->player != nullptr) {
        Player* player = controller->player;
        // Pay comes before the count goes down: at 3 left this adds 30000, and 2 is stored below.
        // The other way round the first job would pay 20000.
        player->AddCash(RewardFor(HeaderMenu::jobid));
        player->SaveToPlayerPref();
        EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(player->cash));
    }
    // Keeps the count from going below 0; at 0 the reward was 0 as well.
    if (HeaderMenu::jobid != 0) {
        --HeaderMenu::jobid;
        engine::StoredSettings::SetInt(kJobsKey, HeaderMenu::jobid);
    }
    CheckAvailableSideJobsProcess();
    engine::Log::Info("User rewarded");
    BackToMainMenu("sidejob_rewardprocess_success", PopupMode::Notification, false);
}

void SideJobsDialog::BackToMainMenu(const std::string& confirmationMessage, PopupMode mode, bool retry) {
    if (Header) {
        Header->SetAvailableSideJobs();
    }
    EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    if (confirmationMessage.empty()) {
        CloseSideJobMenu();
        return;
    }
    auto param = std::make_shared<PopupParam>();
    param->mode = mode;
    param->title = "popuptitle_sidejob";
    param->message = confirmationMessage;
    param->showCloseButton = false;
    engine::Ref<SideJobsDialog> self(this);
    // Runs when a popup button is pressed, after this call has returned, hence the tested
    // reference instead of a bare this.
    auto close = [self] {
        if (self) self->CloseSideJobMenu();
    };
    if (retry) {
        param->actions.emplace_back("popup_tryagain", [self] {
            if (self) self->RewardProcess();
        });
        param->actions.emplace_back("popup_cancel", close);
    } else {
        param->actions.emplace_back("popup_yes", close);
    }
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void SideJobsDialog::CloseSideJobMenu() {
    if (Holder) {
        Holder->Goback();
    }
    ShowBigBanner(false);
}

void SideJobsDialog::CloseButtonOnClick() { CloseSideJobMenu(); }

void SideJobsDialog::CheckAvailableSideJobs(const std::function<void()>&) {}
