// The popup page: a title, a message, a row of buttons, an optional close cross and check box.
#pragma once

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
#include "game/core/PopupParam.hpp"

/// A menu page filled by Setup from a PopupParam. A button click closes the page, steps the game
/// state back (unless the button asks to stay) and then runs the button's action. The page keeps
/// its last content; its buttons are rebuilt at every Setup.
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
    /// close cross and the check box.
    void Setup(const PopupParam& param);
    /// Finishes the page and, unless `isStayOnCurrentState`, sets the game state to the current
    /// state's Back().
    void ButtonClicked(bool isStayOnCurrentState);

    /// Activates the page; with the close cross shown, binds the holder's navigator button as Back
    /// with the close action.
    void Show() override;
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

    std::map<std::string, std::string> spriteByName;
    bool spritesBuilt_ = false;
    std::function<void()> currentCloseAction;
    bool isShowingCloseButton = false;
    std::vector<engine::Ref<engine::Button>> buttons_;
};
