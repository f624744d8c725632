// The popup page: a title, a message, a row of buttons, an optional close cross and check box.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/PopupParam.hpp"
#include "game/route/GamePause.hpp"

/// A menu page filled by Setup from a PopupParam. A button click closes the page, gives back the
/// pause the popup made (unless the button asks to stay) and then runs the button's action. The
/// page keeps its last content; its buttons are rebuilt at every Setup.
class Popup : public MenuController {
public:
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> MessageText;
    /// Copied once per action; lies outside the buttons row and carries an Image, a child Text and
    /// a LayoutElement.
    engine::Ref<engine::Button> ButtonTemplate;
    /// Names of the sprites that buttons can show; names are unique.
    std::vector<std::string> spriteBank;
    /// The row the buttons are put into.
    engine::Ref<engine::GameObject> ButtonsParent;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Toggle> ExtraToggle;
    engine::Ref<engine::Text> ExtraToggleText;

    /// Fills the page: pauses the game when asked, sets the texts, rebuilds the buttons, binds the
    /// close cross and the check box. `pausedBefore`: the game was already paused when the popup
    /// was asked for (by a menu or dialog beneath it), so that pause is not the popup's to give back.
    void Setup(const PopupParam& param, bool pausedBefore);
    void Setup(const PopupParam& param) { Setup(param, GamePause::IsPaused()); }
    /// Finishes the page and, unless `isStayOnCurrentState`, steps the game back from the pause
    /// the popup made, once; a popup opened over a pause leaves it in force.
    void ButtonClicked(bool isStayOnCurrentState);

    /// Activates the page and takes the holder's navigator button (the device's back key): with the
    /// close cross shown, as Back with the close action; without it, as a press of the last button
    /// (nothing when the popup has no button).
    void Show() override;
    /// Deactivates the page and hands the navigator button back to the binding it had before Show,
    /// unless another page has bound it since.
    void Hide() override;

    /// The buttons made by the last Setup, in order (live ones only).
    std::vector<engine::Button*> Buttons() const;
    /// What the page shows: title, message and the button labels, in order.
    std::string Title() const;
    std::string Message() const;
    std::vector<std::string> ButtonLabels() const;
    bool IsShowingCloseButton() const { return isShowingCloseButton; }
    /// The click action of the close cross (also run by the navigator button); empty until a
    /// Setup with a close cross.
    const std::function<void()>& CurrentCloseAction() const { return currentCloseAction; }

private:
    void AddButton(const PopupAction& action);
    void AddButtonImage(engine::GameObject& button, const PopupAction::ButtonImage& image);
    void SetupCloseButton(const PopupParam& param);
    void SetupToggle(const PopupParam& param);
    void ClearButtonsRow();
    void PressLastButton();

    std::map<std::string, std::string> spriteByName;
    bool spritesBuilt_ = false;
    std::function<void()> currentCloseAction;
    bool isShowingCloseButton = false;
    std::vector<engine::Ref<engine::Button>> buttons_;
    /// The pause this popup made; a refill in place keeps it.
    GamePause pause_;
    /// The navigator binding found when the page was shown, and the serial of the page's own one
    /// (0 while the page does not hold the button).
    MenusHolder::NavigatorBinding navigatorBeneath_;
    std::uint64_t navigatorSerial_ = 0;
};
