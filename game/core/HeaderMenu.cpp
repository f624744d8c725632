/*
 * Keeps the money text and the side-job badge of the menu bar current. Awake subscribes to the
 * player data message and the button clicks, loads the stored job count into the static `jobid`
 * and fills the texts; later messages change the money only. While the badge is active, Update
 * runs two timers that start and end the shake through the animator's flag. Hiding the badge sets
 * both timers back to zero.
 */
#include "game/core/HeaderMenu.hpp"

#include <algorithm>
#include <ctime>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/text/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameState.hpp"

namespace {
constexpr const char* kDayKey = "Day";
constexpr const char* kJobsKey = "AvalibleJob";
// Serves both as the grant of a new day and as the upper limit of the count that is read back.
constexpr int kJobsPerDay = 3;
constexpr const char* kShake = "isShake";
}  // namespace

// For 1250000, a culture that groups by comma gives "Rp. 1,250,000" and one that groups by point
// "Rp. 1.250.000"; the prefix stays the same.
std::string HeaderMenu::MoneyText(int amount) {
    return "Rp. " + engine::Format::Number(amount, "#,##0", engine::Culture::Current());
}

int HeaderMenu::DayOfMonth() {
    const std::time_t now = engine::Application::Clock::to_time_t(engine::Application::Now());
    std::tm local{};
    // Converts to the device's time zone, so the day changes at local midnight. The result goes to
    // the caller's own buffer and not to a static one shared with other calls.
    localtime_r(&now, &local);
    return local.tm_mday;
}

void HeaderMenu::Awake() {
    EventManager::AddListener<UIEvent::SetPlayerDataUI>(this, &HeaderMenu::UpdatePlayerInfo);
    // The click handlers capture this reference and test it, so a click after the menu is gone
    // does nothing.
    engine::Ref<HeaderMenu> self(this);
    if (sideJobButton) {
        sideJobButton->onClick.AddListener([self] {
            if (self) self->SideJobButtonOnClick();
        });
        // The animator is optional, but without it the side-job sound stays off too, because
        // AnimateSideJobButton returns early.
        sideJobAnimator_ = sideJobButton->gameObject().GetComponent<engine::Animator>();
    }
    if (addMoneyButton) {
        addMoneyButton->onClick.AddListener([self] {
            if (self) self->AddMoneyButtonOnClick();
        });
    }
    sideJobTimerSilent_ = 0.0f;
    sideJobTimerSound_ = 0.0f;
    ResetData();
    if (playerName) {
        playerName->SetText("New Player");
    }
    // The controller or its player may still be missing; the money text then waits for the first
    // SetPlayerDataUI message.
    GameController* controller = GameController::Instance();
    if (playerMoney && controller != nullptr && controller->player != nullptr) {
        playerMoney->SetText(MoneyText(controller->player->cash));
    }
}

void HeaderMenu::Start() {
    if (GameController* controller = GameController::Instance()) {
        controller->SetGameState(GameState::NOT_STARTED);
    }
}

void HeaderMenu::OnDestroy() { EventManager::RemoveListener<UIEvent::SetPlayerDataUI>(this, &HeaderMenu::UpdatePlayerInfo); }

void HeaderMenu::Show() { gameObject().SetActive(true); }

void HeaderMenu::Hide() { gameObject().SetActive(false); }

void HeaderMenu::ResetData() {
    // Only the day of the month is compared: the same day number in a later month keeps the count.
    const int today = DayOfMonth();
    // The default 0 is no day of a month, so a first run with nothing stored counts as a new day
    // and gets 3 jobs. The grant is stored before the count is read, so the same call already
    // shows it.
    if (engine::StoredSettings::GetInt(kDayKey, 0) != today) {
        engine::StoredSettings::SetInt(kJobsKey, kJobsPerDay);
    }
    // A stored count beyond a day's jobs would offer a reward that is never paid.
    jobid = std::clamp(engine::StoredSettings::GetInt(kJobsKey, 0), 0, kJobsPerDay);
    engine::StoredSettings::SetInt(kDayKey, today);
    SetAvailableSideJobs();
}

void HeaderMenu::SetAvailableSideJobs() {
    if (AvailableSideJobsText) {
        AvailableSideJobsText->SetText(std::to_string(jobid));
    }
    if (Notif) {
        // Depends on the text and not on the count: at 0 jobs the badge stays, and Update keeps
        // shaking the button.
        Notif->SetActive(static_cast<bool>(AvailableSideJobsText));
    }
}

void HeaderMenu::Update() {
    // Starting again from zero makes a full interval pass after the badge reappears.
    if (!Notif || !Notif->activeInHierarchy()) {
        sideJobTimerSilent_ = 0.0f;
        sideJobTimerSound_ = 0.0f;
        return;
    }
    sideJobTimerSilent_ += engine::Time::deltaTime();
    sideJobTimerSound_ += engine::Time::deltaTime();
    const bool silentDue = sideJobTimerSilent_ >= intervalSideJob;
    if (silentDue) {
        AnimateSideJobButton(false);
    } else {
        SetShake(false);
    }
    if (sideJobTimerSound_ >= intervalSideJobSound) {
        AnimateSideJobButton(true);
        // The silent timer is left alone. With intervals of 5 and 15 s and frames of 0.5 s, both
        // are due at 15 s; the silent one is still due at 15.5 s and restarts only then, so the
        // shake flag stays on for one more frame.
        sideJobTimerSound_ = 0.0f;
    } else if (silentDue) {
        sideJobTimerSilent_ = 0.0f;
    } else {
        SetShake(false);
    }
}

void HeaderMenu::SetShake(bool on) {
    if (sideJobAnimator_) {
        sideJobAnimator_->SetBool(kShake, on);
    }
}

void HeaderMenu::AnimateSideJobButton(bool withSound) {
    if (!sideJobAnimator_) {
        return;
    }
    const auto page = menusHolder ? menusHolder->GetCurrentMenu() : nullptr;
    // The page limits the sound only; the shake below happens on other pages as well.
    if (withSound && page && page->Id == "MainMenu") {
        // The flag is set before the search, so a search that finds nothing is not repeated on
        // later shakes.
        if (!audioSourceLooked_) {
            audioSourceLooked_ = true;
            if (engine::Camera* camera = engine::Camera::main()) {
                audioSource_ = engine::Ref<engine::AudioSource>(
                    camera->gameObject().GetComponentInChildren<engine::AudioSource>());
            }
        }
        engine::AudioSource* source = audioSource_.get();
        // PlayOneShot mixes over a clip that is already running, hence the test of isPlaying.
        if (source && !source->isPlaying() && sideJobSound) source->PlayOneShot(sideJobSound);
    }
    SetShake(true);
}

void HeaderMenu::UpdatePlayerInfo(const UIEvent::SetPlayerDataUI& e) {
    if (e.PlayerData == nullptr) {
        return;
    }
    engine::Log::Info("currency: " + std::to_string(e.PlayerData->cash));
    // A cash value of -1 leaves the shown money as it is, while 0 is shown as "Rp. 0".
    if (e.PlayerData->cash != -1 && playerMoney) {
        playerMoney->SetText(MoneyText(e.PlayerData->cash));
    }
}

void HeaderMenu::SideJobButtonOnClick() {
    if (menusHolder) {
        menusHolder->Goto("SideJobMenu");
    }
}

void HeaderMenu::AddMoneyButtonOnClick() { SideJobButtonOnClick(); }
