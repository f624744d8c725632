// Ready-made popups: one-button, one-button with a check box, and yes/no.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/PopupParam.hpp"

/// Static builders of common popups. Each translates its title and message (language keys; a text
/// that is no key shows unchanged), builds normal-size buttons in the default colour with
/// translated labels, and raises UIEvent::ShowPopup. Callbacks may be empty.
class Popups {
public:
    /// One "popup_ok" button running onOkCallback.
    static void SimplePopup(PopupMode mode, const std::string& label, const std::string& content,
                            std::function<void()> onOkCallback = {});
    /// As SimplePopup with a check box labelled by the translated toggleText; each change calls
    /// toggleCallback with the new value.
    static void SimplePopupDontShowToggle(PopupMode mode, const std::string& label, const std::string& content,
                                          const std::string& toggleText, std::function<void(bool)> toggleCallback,
                                          std::function<void()> onOkCallback = {});
    /// "popup_ok" and "popup_cancel" buttons and a close cross whose close action runs onCancelCallback.
    static void YesNoPopup(PopupMode mode, const std::string& label, const std::string& content,
                           std::function<void()> onOkCallback, std::function<void()> onCancelCallback);
    static void ResetCareerAsAnotherModVehicleSwitched(std::function<void()> onOkCallback,
                                                       std::function<void()> onCancelCallback);
    static void ModVehicleFreeRunOnly();
    static void ModBetaInfoText();

private:
    static std::shared_ptr<PopupParam> MakeParam(PopupMode mode, const std::string& label, const std::string& content);
    static std::string Translate(const std::string& key);
    static void Raise(std::shared_ptr<PopupParam> param);
};
