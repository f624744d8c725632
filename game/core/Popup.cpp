/*
 * Fills one reusable popup from a PopupParam and manages how it closes. Setup must run before
 * Show, because Show picks its navigator binding from the close button state that Setup stores. A
 * click on an action button first closes the popup through ButtonClicked, which also settles the
 * pause, and then runs the caller's action. While shown, the popup borrows the holder's navigator
 * button, and Hide gives it back if nobody else has bound it since.
 */
#include "game/core/Popup.hpp"

#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/MenusHolder.hpp"

namespace {
constexpr float kBigButtonHeight = 50.0f;
constexpr float kBigButtonLineSpacing = 1.1f;
}  // namespace

void Popup::Setup(const PopupParam& param, bool pausedBefore) {
    if (!spritesBuilt_) {
        for (const std::string& sprite : spriteBank) {
            spriteByName[sprite] = sprite;
        }
        spritesBuilt_ = true;
    }
    // A popup that does not pause leaves pause_ untouched, and pausedBefore is then ignored.
    if (param.pauseGameState) {
        pause_.Take(pausedBefore);
    }
    if (TitleText) {
        TitleText->SetText(param.title);
    }
    if (MessageText) {
        MessageText->SetText(param.message);
    }
    ClearButtonsRow();
    for (const PopupAction& action : param.actions) {
        AddButton(action);
    }
    SetupCloseButton(param);
    SetupToggle(param);
}

void Popup::ClearButtonsRow() {
    // Emptied before the objects are destroyed, so Buttons() stops reporting the old row at once,
    // even when there is no parent to clear.
    buttons_.clear();
    if (!ButtonsParent) {
        return;
    }
    for (const auto& child : ButtonsParent->children()) {
        engine::Destroy(child.get());
    }
}

void Popup::AddButton(const PopupAction& action) {
    if (!ButtonTemplate || !ButtonsParent) {
        return;
    }
    engine::Button* button = engine::Instantiate(*ButtonTemplate, &ButtonsParent->transform());
    engine::GameObject& object = button->gameObject();
    if (auto* image = object.GetComponent<engine::Image>()) {
        image->SetColor(action.color);
    }
    // The clone may still be inactive here, so inactive children are searched too.
    engine::Text* label = object.GetComponentInChildren<engine::Text>(true);
    if (label != nullptr) {
        label->SetText(action.Message);
    }
    if (action.bigButton) {
        if (auto* layout = object.GetComponent<engine::LayoutElement>()) {
            layout->preferredHeight = kBigButtonHeight;
        }
        if (label != nullptr) {
            label->lineSpacing = kBigButtonLineSpacing;
        }
    }
    if (action.image) {
        AddButtonImage(object, *action.image);
    }
    object.transform().SetLocalScale(engine::Vector3::one());
    // The template is switched off after cloning, so later clones may start inactive and each is
    // switched on explicitly.
    object.SetActive(true);
    ButtonTemplate->gameObject().SetActive(false);

    const bool stay = action.IsStayOnCurrentGameState;
    // The listener holds copies because the action belongs to the caller's param. The popup closes
    // before onClick runs, so an action that opens this popup again is not undone by the closing.
    button->onClick.AddListener([popup = engine::Ref<Popup>(this), stay, onClick = action.Action] {
        if (popup) {
            popup->ButtonClicked(stay);
        }
        if (onClick) {
            onClick();
        }
    });
    buttons_.emplace_back(button);
}

void Popup::AddButtonImage(engine::GameObject& button, const PopupAction::ButtonImage& image) {
    engine::GameObject* icon = engine::GameObject::Create("Image", &button.transform());
    auto* rect = icon->AddComponent<engine::RectTransform>();
    auto* picture = icon->AddComponent<engine::Image>();
    rect->SetAnchoredPosition(image.position);
    rect->SetSizeDelta(image.size);
    const auto sprite = spriteByName.find(image.spriteName);
    // Callers only name sprites of the bank; an unknown name leaves the icon without a sprite.
    picture->sprite = sprite == spriteByName.end() ? std::string() : sprite->second;
}

void Popup::SetupCloseButton(const PopupParam& param) {
    isShowingCloseButton = param.showCloseButton;
    if (isShowingCloseButton) {
        // Kept in a field as well as on the button, so that Show can bind the same closing
        // sequence to the navigator.
        currentCloseAction = [popup = engine::Ref<Popup>(this), closeAction = param.closeAction] {
            if (popup) {
                popup->ButtonClicked(false);
            }
            if (closeAction) {
                closeAction();
            }
            // Once more: hides the already hidden popup and shows the top of the back stack again.
            if (popup) {
                popup->Finish();
            }
        };
        if (CloseButton) {
            CloseButton->onClick.RemoveAllListeners();
            CloseButton->onClick.AddListener(currentCloseAction);
        }
    }
    if (CloseButton) {
        CloseButton->gameObject().SetActive(isShowingCloseButton);
    }
}

void Popup::SetupToggle(const PopupParam& param) {
    if (!ExtraToggle) {
        return;
    }
    if (param.showToggle) {
        ExtraToggle->gameObject().SetActive(true);
        if (ExtraToggleText) {
            ExtraToggleText->SetText(param.toggleText);
        }
        // Listeners go before the toggle is reset, so switching it off cannot run the previous
        // popup's action; the new one is added afterwards for the same reason.
        ExtraToggle->onValueChanged.RemoveAllListeners();
        ExtraToggle->SetIsOn(false);
        if (param.toggleAction) {
            ExtraToggle->onValueChanged.AddListener(param.toggleAction);
        }
        return;
    }
    ExtraToggle->gameObject().SetActive(false);
    if (ExtraToggleText) {
        ExtraToggleText->SetText("");
    }
    ExtraToggle->onValueChanged.RemoveAllListeners();
}

void Popup::ButtonClicked(bool isStayOnCurrentState) {
    // The popup is finished before the pause is settled. Staying in the current state drops the
    // hold on the pause instead of releasing it.
    Finish();
    if (isStayOnCurrentState) {
        pause_.Drop();
        return;
    }
    pause_.Release();
}

void Popup::Show() {
    gameObject().SetActive(true);
    if (!Holder) {
        return;
    }
    // Shown again while holding the button (refilled in place): the binding beneath is kept.
    if (navigatorSerial_ == 0 || Holder->CurrentNavigator().serial != navigatorSerial_) {
        navigatorBeneath_ = Holder->CurrentNavigator();
    }
    if (isShowingCloseButton) {
        Holder->SetupNavigator(MenusHolder::NavigatorType::Back, currentCloseAction);
    } else {
        // The back key must close the popup the way a button does, so the game never stays
        // paused behind it.
        Holder->SetupNavigator(MenusHolder::NavigatorType::Custom, [popup = engine::Ref<Popup>(this)] {
            if (popup) {
                popup->PressLastButton();
            }
        });
    }
    // Stays 0 when the holder has no navigator button and never bound one, and Hide then restores
    // nothing.
    navigatorSerial_ = Holder->CurrentNavigator().serial;
}

void Popup::Hide() {
    gameObject().SetActive(false);
    // If another page has bound the button meanwhile, the serials differ and its binding is left
    // alone.
    if (Holder && navigatorSerial_ != 0 && Holder->CurrentNavigator().serial == navigatorSerial_) {
        Holder->RestoreNavigator(navigatorBeneath_);
    }
    // Makes a repeated Hide, as the close action causes, skip the restore.
    navigatorSerial_ = 0;
}

void Popup::PressLastButton() {
    const std::vector<engine::Button*> live = Buttons();
    // The last button is the last action given to Setup: with actions A and B, the back key
    // presses B. The active check keeps a leftover binding from pressing buttons of a hidden
    // popup.
    if (gameObject().activeSelf() && !live.empty()) {
        live.back()->Click();
    }
}

std::vector<engine::Button*> Popup::Buttons() const {
    std::vector<engine::Button*> live;
    for (const auto& button : buttons_) {
        // A reference whose button is gone is skipped, so callers get only usable pointers.
        if (button) {
            live.push_back(button.get());
        }
    }
    return live;
}

std::string Popup::Title() const { return TitleText ? TitleText->text() : std::string(); }

std::string Popup::Message() const { return MessageText ? MessageText->text() : std::string(); }

std::vector<std::string> Popup::ButtonLabels() const {
    std::vector<std::string> labels;
    for (engine::Button* button : Buttons()) {
        // Read whether or not the page is visible, so a closed popup still tells what it showed.
        const engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true);
        // A button without a label yields an empty string, which keeps the indexes in step with
        // Buttons().
        labels.push_back(label != nullptr ? label->text() : std::string());
    }
    return labels;
}
