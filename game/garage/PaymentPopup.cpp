/*
 * Builds popup descriptions and hands them to the UI as ShowPopup events. The fee popup resolves
 * its texts here and carries both payment callbacks in its buttons, so the player's choice can
 * reach the caller only through them. The two error popups share one builder and differ only in
 * their message key.
 */
#include "game/garage/PaymentPopup.hpp"

#include <memory>
#include <string>

#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/UIEvent.hpp"

namespace {
// Without a controller, or without a language entry, the key itself becomes the text.
std::string Text(const char* key) {
    GameController* controller = GameController::Instance();
    return controller ? controller->GetLanguage(key).value_or(key) : key;
}
}  // namespace

void PaymentPopup::Send(const char* titleKey, std::function<void()> payWithMoney, std::function<void()> watchAd) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    // Title, message and labels below are already language texts, not keys, so the popup must not
    // translate them again.
    param->translateLanguage = false;
    param->showCloseButton = true;
    param->title = Text(titleKey);
    param->message = Text("popup_paymentalt");
    param->actions.emplace_back(Text("popup_paymentalt_money") + "\n<size=18><color=#FF0000FF></color></size>",
                                std::move(payWithMoney), false, true);
    param->actions.emplace_back("\t\t" + Text("popup_paymentalt_ad"), std::move(watchAd), false, true,
                                engine::Color32{0, 188, 32, 255},
                                PopupAction::ButtonImage{"icon_play", {30.0f, 30.0f}, {-23.5f, 0.0f}});
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

namespace {
void SendError(const char* messageKey) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Error;
    param->title = "popuptitle_notification";
    param->message = messageKey;
    param->actions.emplace_back("popup_ok");
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}
}  // namespace

void PaymentPopup::Refused() { SendError("warning_customfile_refused"); }

void PaymentPopup::NotSaved() { SendError("warning_customfile_notsaved"); }
