// The side-jobs page: up to three advertisements a day, each watched for a cash reward.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/PopupParam.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class HeaderMenu;

/// The "SideJobMenu" page. The count of side jobs left today is `HeaderMenu::jobid`, stored
/// under "AvalibleJob"; the job taken while 3 are left pays 30000, while 2 or 1 are left 20000.
/// A job is an advertisement watched through `AdManager::ShowRewardAd`; the reward is granted
/// when it closes, the player is saved and the header's money refreshed.
class SideJobsDialog : public MenuController {
public:
    enum class SideJobButtonType {
        Available = 0,
        Runout = 1,
        Wait = 2,
    };

    static constexpr int kRewardFirst = 30000;
    static constexpr int kRewardLater = 20000;

    engine::Ref<HeaderMenu> Header;
    /// The reward amount.
    engine::Ref<engine::Text> UpahValueText;
    /// The number of side jobs left.
    engine::Ref<engine::Text> CeperanTersediaText;
    /// The wait notice.
    engine::Ref<engine::Text> CeperanTungguNoticeText;
    /// Do a side job.
    engine::Ref<engine::Button> CeperanTersedia;
    /// None left.
    engine::Ref<engine::Button> CeperanHabis;
    /// Wait.
    engine::Ref<engine::Button> CeperanTunggu;
    engine::Ref<engine::Button> CloseButton;
    /// The offer panel; deactivated when a reward is processed.
    engine::Ref<engine::GameObject> DialogObject;

    void Show() override;
    void Hide() override;

    /// Shows the plain loading overlay while the page is filled from `jobid`, then refreshes the
    /// header's count.
    void CheckAvailableSideJobsProcess();
    /// Fills the reward, the count and the buttons for count side jobs left.
    void SetUI(int count);
    void EnableSideJobButton(SideJobButtonType type);
    /// Asks for the rewarded advertisement.
    void DoSideJob();
    /// The advertisement's close callback: grants the reward in a timed sequence.
    void OnVideoRewarded();
    /// Adds the reward of the current count to the money, saves the player, counts the job and
    /// confirms with a popup.
    void RewardProcess();
    /// Refreshes the header and hides the loading overlay; then closes the page (empty message)
    /// or shows a popup with the message whose buttons close the page (or retry the reward).
    void BackToMainMenu(const std::string& confirmationMessage, PopupMode mode, bool retry);
    /// Goes back one page and hides the MREC banner.
    void CloseSideJobMenu();
    void CloseButtonOnClick();
    void CheckAvailableSideJobs(const std::function<void()>& onComplete);

    void Start() override;
    void OnEnable() override;

    /// The reward for a count of side jobs left: 30000 for 3, 20000 for 2 or 1, else 0.
    static int RewardFor(int count);

private:
    void GrantReward();
    engine::Routine RewardRoutine();
};
