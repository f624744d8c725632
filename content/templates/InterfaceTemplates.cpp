/*
 * Builds the shared menu furniture from code, each piece as a small tree of UI objects whose main
 * component is given direct pointers to its parts. Four private makers (plain object, text,
 * button, overlay) do the groundwork and return the object, and the public builders pick the
 * component they need from it. Parts that appear only on demand are left inactive, while the
 * object carrying a listener stays active. The popup and the navigator are also tied to a
 * `MenusHolder`, which has to happen before the holder wakes.
 */
#include "content/templates/InterfaceTemplates.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/InfoAreaController.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Popup.hpp"
#include "game/core/PopupListener.hpp"
#include "game/core/PopupText.hpp"

namespace {
// Where the notification panel rests when hidden (above the top edge) and when shown.
const engine::Vector2 kNotificationHidden{0.0f, 400.0f};
// The panel travels 150 units down between the two positions, from 400 to 250.
const engine::Vector2 kNotificationShown{0.0f, 250.0f};
// Preferred height of the popup's button template.
constexpr float kButtonHeight = 40.0f;
}  // namespace

// Adds the `RectTransform` that the other makers count on. Because they all start here, callers
// can fetch it from the result without testing for null.
engine::GameObject& InterfaceTemplates::MakeUiObject(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    object->AddComponent<engine::RectTransform>();
    return *object;
}

// Returns the object instead of the `Text`, since some callers also switch it off or add
// components to it.
engine::GameObject& InterfaceTemplates::MakeText(const std::string& name, engine::GameObject& parent,
                                                 const std::string& text) {
    engine::GameObject& object = MakeUiObject(name, parent);
    object.AddComponent<engine::Text>()->SetText(text);
    return object;
}

// The image comes first because the button takes it as its target graphic. The label is a child
// named "Text", so it is hidden and moved along with the button.
engine::GameObject& InterfaceTemplates::MakeButton(const std::string& name, engine::GameObject& parent,
                                                   const std::string& label) {
    engine::GameObject& object = MakeUiObject(name, parent);
    auto* image = object.AddComponent<engine::Image>();
    auto* button = object.AddComponent<engine::Button>();
    button->targetGraphic = image;
    MakeText("Text", object, label);
    return object;
}

// Already inactive when returned. Children added afterwards stay hidden with it until the overlay
// is switched on.
engine::GameObject& InterfaceTemplates::MakeOverlay(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& object = MakeUiObject(name, parent);
    object.AddComponent<engine::Image>();
    object.SetActive(false);
    return object;
}

// Splits the popup in two: the listener sits on an object that stays active, and the page is an
// inactive child of it, so the listener is there while no popup is shown.
PopupListener* InterfaceTemplates::BuildPopup(engine::GameObject& parent, MenusHolder* holder) {
    engine::GameObject& root = MakeUiObject("PopupListener", parent);
    engine::GameObject& pageObject = MakeUiObject("Popup", root);
    auto* page = pageObject.AddComponent<Popup>();
    page->MenuId = kPopupMenuId;
    page->DontHideOther = true;
    page->spriteBank = {kPlaySprite};
    page->TitleText = MakeText("Title", pageObject, "").GetComponent<engine::Text>();
    page->MessageText = MakeText("Message", pageObject, "").GetComponent<engine::Text>();

    // The template is kept inactive and outside the "Buttons" row, so the row starts empty and the
    // template never shows up as a button in it.
    engine::GameObject& buttonTemplate = MakeButton("ButtonTemplate", pageObject, "");
    buttonTemplate.AddComponent<engine::LayoutElement>()->preferredHeight = kButtonHeight;
    buttonTemplate.SetActive(false);
    page->ButtonTemplate = buttonTemplate.GetComponent<engine::Button>();
    page->ButtonsParent = &MakeUiObject("Buttons", pageObject);

    engine::GameObject& close = MakeButton("CloseButton", pageObject, "X");
    close.SetActive(false);
    page->CloseButton = close.GetComponent<engine::Button>();

    engine::GameObject& toggle = MakeUiObject("ExtraToggle", pageObject);
    // The label is a child of the check box, so switching the toggle object off hides both.
    page->ExtraToggle = toggle.AddComponent<engine::Toggle>();
    page->ExtraToggleText = MakeText("Label", toggle, "").GetComponent<engine::Text>();
    toggle.SetActive(false);
    pageObject.SetActive(false);

    auto* listener = root.AddComponent<PopupListener>();
    listener->Popup = page;
    listener->menusHolder = holder;
    // Registering copies the page's menu id, so `MenuId` has to be set before this. With a null
    // holder the page still works with its listener but is not listed in any menu set.
    if (holder != nullptr) {
        auto model = std::make_shared<MenuModel>();
        model->Id = page->MenuId;
        model->Controller = page;
        holder->Menus.push_back(model);
    }
    return listener;
}

// Keeps every overlay as a separate child of the active root, so each can be switched on by itself
// without the listener being switched off.
LoadingListener* InterfaceTemplates::BuildLoadingListener(engine::GameObject& parent) {
    engine::GameObject& root = MakeUiObject("LoadingListener", parent);
    auto* listener = root.AddComponent<LoadingListener>();
    listener->ProgressBarSpeedMin = 5.0f;
    listener->ProgressBarSpeedMax = 10.0f;
    listener->ProgressBarWaitTime = 0.05f;

    engine::GameObject& panel = MakeOverlay("FullScreenLoading", root);
    listener->FullScreenLoading = &panel;
    listener->FullScreenMessage = MakeText("Message", panel, "").GetComponent<engine::Text>();
    engine::GameObject& bar = MakeUiObject("Bar", panel);
    listener->FullScreenBar = bar.AddComponent<engine::Image>();
    // Zero width makes the bar start empty. Progress is the x scale, so 0.5 would draw it at half
    // its width, while y and z stay at 1.
    bar.transform().SetLocalScale(engine::Vector3(0.0f, 1.0f, 1.0f));

    listener->PlainLoading = &MakeOverlay("PlainLoading", root);
    engine::GameObject& transparent = MakeOverlay("PlainTransparentLoading", root);
    // Fully clear, but the image is still there, so this overlay differs from "PlainLoading" only
    // in not being seen.
    transparent.GetComponent<engine::Image>()->SetAlpha(0.0f);
    listener->PlainTransparentLoading = &transparent;
    engine::GameObject& textLoading = MakeOverlay("TextLoading", root);
    MakeText("Text", textLoading, "");
    listener->TextLoading = &textLoading;
    listener->StreamerLoading = &MakeOverlay("StreamerLoading", root);
    engine::GameObject& adLoading = MakeOverlay("AdLoading", root);
    listener->AdLoading = &adLoading;
    listener->AdLoadingCloseBtn = MakeButton("CloseButton", adLoading, "X").GetComponent<engine::Button>();
    return listener;
}

// The two markers and the panel are children of the same root, so their anchored positions can be
// compared and copied directly. The panel starts exactly at the start marker; a changed hidden
// position reaches both through the shared constant.
InfoAreaController* InterfaceTemplates::BuildNotificationArea(engine::GameObject& parent) {
    engine::GameObject& root = MakeUiObject("InfoArea", parent);
    auto* area = root.AddComponent<InfoAreaController>();
    engine::GameObject& start = MakeUiObject("StartPos", root);
    start.GetComponent<engine::RectTransform>()->SetAnchoredPosition(kNotificationHidden);
    engine::GameObject& end = MakeUiObject("EndPos", root);
    end.GetComponent<engine::RectTransform>()->SetAnchoredPosition(kNotificationShown);
    area->startPos = start.GetComponent<engine::RectTransform>();
    area->endPos = end.GetComponent<engine::RectTransform>();

    engine::GameObject& panel = MakeUiObject("Panel", root);
    panel.AddComponent<engine::Image>();
    panel.GetComponent<engine::RectTransform>()->SetAnchoredPosition(kNotificationHidden);
    area->targetRect = panel.GetComponent<engine::RectTransform>();
    area->InfoText = MakeText("InfoText", panel, "").GetComponent<engine::Text>();
    engine::GameObject& action = MakeButton("ActionButton", panel, "OK");
    // Off by default, so a notification without an action shows no button.
    action.SetActive(false);
    area->actionButton = action.GetComponent<engine::Button>();
    return area;
}

// The text and the component driving it share one object, so switching that object off stops both,
// and code outside has to switch it on again.
PopupText* InterfaceTemplates::BuildPopupText(engine::GameObject& parent) {
    engine::GameObject& object = MakeText("PopupText", parent, "");
    auto* line = object.AddComponent<PopupText>();
    line->displayText = object.GetComponent<engine::Text>();
    object.SetActive(false);
    return line;
}

// Takes the holder by reference because, unlike the popup, the navigator has no use without one.
// Both signs are children of the one button, and only "Back" is visible at first; showing "Close"
// means switching one on and the other off.
void InterfaceTemplates::BuildNavigator(engine::GameObject& parent, MenusHolder& holder) {
    engine::GameObject& navigator = MakeUiObject("Navigator", parent);
    navigator.AddComponent<engine::Image>();
    holder._navigatorButton = navigator.AddComponent<engine::Button>();
    engine::GameObject& back = MakeText("BackSign", navigator, "Back");
    engine::GameObject& close = MakeText("CloseSign", navigator, "Close");
    close.SetActive(false);
    holder.BackSign = &back;
    holder.CloseSign = &close;
}
