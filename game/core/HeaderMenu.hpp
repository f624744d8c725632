// The menu scene's header bar: the player's name and money and the badge of today's side jobs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Text;
}  // namespace engine
class MenusHolder;

/// The header bar. When loaded it resets the daily side jobs on a new day of the month
/// ("Day", "AvalibleJob"), shows the count and the player's money, and keeps the money current
/// through `UIEvent::SetPlayerDataUI`. While the badge `Notif` is active it shakes every
/// `intervalSideJob` seconds and, with the side-job sound, every `intervalSideJobSound` seconds.
class HeaderMenu : public MenuController {
public:
    /// Side jobs left today; shared with the side-jobs page.
    static inline int jobid = 0;

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> playerMoney;
    engine::Ref<engine::Text> AvailableSideJobsText;
    engine::Ref<engine::Button> sideJobButton;
    engine::Ref<engine::Button> addMoneyButton;
    /// The badge on the side-job button.
    engine::Ref<engine::GameObject> Notif;
    float intervalSideJob = 5.0f;
    float intervalSideJobSound = 15.0f;
    /// Played with the badge's shake while the main menu shows.
    std::shared_ptr<engine::AudioClip> sideJobSound;
    engine::Ref<MenusHolder> menusHolder;

    void Show() override;
    void Hide() override;

    /// On a new day of the month stores 3 in "AvalibleJob"; then takes `jobid` from it, stores
    /// today in "Day" and shows the count.
    void ResetData();
    /// Shows `jobid` in the count text and shows the badge exactly when that text exists.
    void SetAvailableSideJobs();
    void AnimateSideJobButton(bool withSound);
    /// Shows the money the message carries ("Rp. " and "#,##0" in the device's culture).
    void UpdatePlayerInfo(const UIEvent::SetPlayerDataUI& e);
    void SideJobButtonOnClick();
    void AddMoneyButtonOnClick();

    float sideJobTimerSilent() const { return sideJobTimerSilent_; }
    float sideJobTimerSound() const { return sideJobTimerSound_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// "Rp. " followed by amount formatted with "#,##0" in the device's culture.
    static std::string MoneyText(int amount);
    /// Today's day of the month (1 to 31) on the device clock.
    static int DayOfMonth();

private:
    void SetShake(bool on);

    engine::Ref<engine::Animator> sideJobAnimator_;
    /// The first sound source on the main camera's object or below it, found on the first shake with sound.
    engine::Ref<engine::AudioSource> audioSource_;
    bool audioSourceLooked_ = false;
    float sideJobTimerSilent_ = 0.0f;
    float sideJobTimerSound_ = 0.0f;
};
