#include "game/core/Popups.hpp"

#include <memory>
#include <utility>

#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/UIEvent.hpp"

namespace {
constexpr const char* kOk = "popup_ok";
constexpr const char* kCancel = "popup_cancel";
constexpr const char* kModVehicleOfflineTitle = "popup_mod_vehicle_offline_only_title";
constexpr const char* kModVehicleOfflineText = "popup_mod_vehicle_offline_only_text";
}  // namespace

std::string Popups::Translate(const std::string& key) {
    const GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        return key;
    }
    return controller->GetLanguage(key).value_or(key);
}

std::shared_ptr<PopupParam> Popups::MakeParam(PopupMode mode, const std::string& label, const std::string& content) {
    auto param = std::make_shared<PopupParam>();
    param->mode = mode;
    param->title = Translate(label);
    param->message = Translate(content);
    return param;
}

void Popups::Raise(std::shared_ptr<PopupParam> param) { EventManager::TriggerEvent(UIEvent::ShowPopup(std::move(param))); }

void Popups::SimplePopup(PopupMode mode, const std::string& label, const std::string& content,
                         std::function<void()> onOkCallback) {
    auto param = MakeParam(mode, label, content);
    param->actions.emplace_back(kOk, std::move(onOkCallback));
    Raise(std::move(param));
}

void Popups::SimplePopupDontShowToggle(PopupMode mode, const std::string& label, const std::string& content,
                                       const std::string& toggleText, std::function<void(bool)> toggleCallback,
                                       std::function<void()> onOkCallback) {
    auto param = MakeParam(mode, label, content);
    param->actions.emplace_back(kOk, std::move(onOkCallback));
    param->showToggle = true;
    param->toggleText = Translate(toggleText);
    param->toggleAction = std::move(toggleCallback);
    Raise(std::move(param));
}

void Popups::YesNoPopup(PopupMode mode, const std::string& label, const std::string& content,
                        std::function<void()> onOkCallback, std::function<void()> onCancelCallback) {
    auto param = MakeParam(mode, label, content);
    param->actions.emplace_back(kOk, std::move(onOkCallback));
    param->actions.emplace_back(kCancel, onCancelCallback);
    param->showCloseButton = true;
    param->closeAction = std::move(onCancelCallback);
    Raise(std::move(param));
}

void Popups::ResetCareerAsAnotherModVehicleSwitched(std::function<void()> onOkCallback,
                                                    std::function<void()> onCancelCallback) {
    YesNoPopup(PopupMode::Notification, "MOD System", "popup_mod_vehicle_reset_career", std::move(onOkCallback),
               std::move(onCancelCallback));
}

void Popups::ModVehicleFreeRunOnly() { SimplePopup(PopupMode::Error, kModVehicleOfflineTitle, kModVehicleOfflineText); }

void Popups::ModBetaInfoText() { SimplePopup(PopupMode::Notification, kModVehicleOfflineTitle, kModVehicleOfflineText); }
