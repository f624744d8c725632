// Catalogue of the interface messages raised on the event bus: loading overlays, popups, menus, garage.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/BusAccessoryData.hpp"
#include "game/core/GameEvent.hpp"
#include "game/core/LoadingMode.hpp"
#include "game/core/PopupParam.hpp"

class AccessoryContainer;
class CareerStatistics;
class CartItem;
class InteractableColorPin;
class InteractablePin;
class InteractableStrobeColorPin;
class InteractableTextPin;
class Player;

/// Container of the interface message classes; it has no fields of its own.
///
/// Payload conventions as in GameplayEvent: components are raw pointers valid while the raise
/// lasts, shared plain objects are std::shared_ptr, actions are std::function and may be empty.
/// Every constructor stores its arguments in the fields of the same names unless its comment
/// says otherwise.
class UIEvent {
public:
    using Action = std::function<void()>;

    class LogText final : public GameEvent {
    public:
        explicit LogText(std::string Log);
        std::string Log;
    };

    class LoadUI final : public GameEvent {};

    /// Shows or hides the small loading overlay.
    class ShowLoading final : public GameEvent {
    public:
        ShowLoading(std::string message, LoadingMode mode, bool show, Action CloseAction);
        /// `show` alone, used to hide the overlay: no message, mode Plain, no close action.
        explicit ShowLoading(bool show);
        std::string message;
        bool show;
        LoadingMode mode;
        Action CloseAction;
    };

    /// Requests the full-screen loading bar; progress values are percent (0 to 100).
    class FullScreenLoading final : public GameEvent {
    public:
        /// Shows the bar running from ValueMin to ValueMax: `Show` is true.
        FullScreenLoading(float ValueMin, float ValueMax, std::string Message);
        /// `Show` alone; both progress values are 0 and the message is empty.
        explicit FullScreenLoading(bool Show);
        bool Show;
        float ProgressMin;
        float ProgressMax;
        std::string Message;
    };

    class FullScreenLoadingFinished final : public GameEvent {};

    class ShowNotification final : public GameEvent {
    public:
        ShowNotification(std::string InfoText, Action OnAction, std::string ActionText);
        std::string InfoText;
        Action OnAction;
        std::string ActionText;
    };

    class HideNotification final : public GameEvent {};

    /// Asks the popup listener to open a popup on the next frame.
    class ShowPopup final : public GameEvent {
    public:
        /// Keeps the very object given (no copy). When `param->translateLanguage` is set, the
        /// caller's title and then message are replaced in place by their language-table texts;
        /// a text that is no key, a table not loaded yet or a missing game controller leaves
        /// the text as it is.
        explicit ShowPopup(std::shared_ptr<PopupParam> param);
        /// A fresh PopupParam for the raiser to fill before raising.
        ShowPopup();
        std::shared_ptr<PopupParam> parameter;
    };

    /// Commits a new balance in memory and tells the money displays.
    class SetPlayerDataUI final : public GameEvent {
    public:
        /// Takes the game controller's player record and sets its `cash` to Cash at once, before
        /// the message is raised. Without a game controller or player, `PlayerData` is none and
        /// nothing is changed.
        explicit SetPlayerDataUI(int Cash);
        Player* PlayerData;
    };

    class ShowIncomePopupUI final : public GameEvent {
    public:
        /// Shows the station-income popup: `active` is true.
        ShowIncomePopupUI(std::string currentStation, int totalPassenger, int totalIncome, Action onComplete,
                          Action onBonusTaken);
        /// `active` alone: empty station, both counts 0, no actions.
        explicit ShowIncomePopupUI(bool active);
        std::string currentStation;
        int totalPassenger;
        int totalIncome;
        Action onComplete;
        Action onBonusTaken;
        bool active;
    };

    class ShowCareerCompletePopupUI final : public GameEvent {
    public:
        explicit ShowCareerCompletePopupUI(std::vector<std::shared_ptr<CareerStatistics>> careerStatistics);
        std::vector<std::shared_ptr<CareerStatistics>> careerStatistics;  ///< one row per destination
    };

    class ShowAdLoader final : public GameEvent {
    public:
        explicit ShowAdLoader(bool show);
        bool show;
    };

    class ShowGreedyFloatUnit final : public GameEvent {};

    class ShowGreedyNativeUnit final : public GameEvent {};

    class ShowDisplayHeader final : public GameEvent {
    public:
        ShowDisplayHeader(bool IsShow, bool Authenticated);
        bool IsShow;
        bool Authenticated;
    };

    class ShowNotLoggedInIcon final : public GameEvent {
    public:
        explicit ShowNotLoggedInIcon(bool IsShow);
        bool IsShow;
    };

    class ResetMenu final : public GameEvent {};

    class Back final : public GameEvent {};

    class MenuPin final : public GameEvent {
    public:
        explicit MenuPin(InteractablePin* pin);
        InteractablePin* pin;
    };

    class TextPin final : public GameEvent {
    public:
        TextPin(bool open, InteractableTextPin* pinText);
        bool open;
        InteractableTextPin* pinText;
    };

    class ColorPin final : public GameEvent {
    public:
        ColorPin(bool open, InteractableColorPin* pinColor);
        bool open;
        InteractableColorPin* pinColor;
    };

    class StrobeColorPin final : public GameEvent {
    public:
        StrobeColorPin(bool open, InteractableStrobeColorPin* pinStrobeColor);
        bool open;
        InteractableStrobeColorPin* pinStrobeColor;
    };

    /// Either a cart line to add or the purchase id of a line to remove.
    class CartUpdate final : public GameEvent {
    public:
        /// A line to add; `newPurchaseID` is empty.
        explicit CartUpdate(std::shared_ptr<CartItem> cartItem);
        /// The purchase id of a line to remove; `cartItem` is none.
        explicit CartUpdate(std::string newPurchaseID);
        std::shared_ptr<CartItem> cartItem;
        std::string newPurchaseID;
    };

    /// Cosmetics of an accessory not yet bought; the raiser sets one slot and leaves the others none.
    class AccessoryCosmeticQueue final : public GameEvent {
    public:
        AccessoryCosmeticQueue(std::optional<BusAccessoryText::CustomText> customText,
                               std::optional<BusAccessoryColor::CustomColor> customColor,
                               std::optional<BusStrobeColor::CustomColor> customStrobeColor);
        std::optional<BusAccessoryText::CustomText> customText;
        std::optional<BusAccessoryColor::CustomColor> customColor;
        std::optional<BusStrobeColor::CustomColor> customStrobeColor;
    };

    class CosmeticQueueRemoval final : public GameEvent {
    public:
        explicit CosmeticQueueRemoval(std::string containerID);
        std::string containerID;
    };

    class OnGarageMenuOpened final : public GameEvent {
    public:
        explicit OnGarageMenuOpened(bool isOpen);
        bool isOpen;
    };

    class OnAccessoryTabOpened final : public GameEvent {
    public:
        OnAccessoryTabOpened(std::vector<int> compatibleTypes, bool isOpen, bool rootOnly);
        std::vector<int> compatibleTypes;
        bool isOpen;
        bool rootOnly;
    };

    class OnAccessorySelected final : public GameEvent {
    public:
        OnAccessorySelected(std::string accessoryID, AccessoryContainer* container, bool isSelected);
        std::string accessoryID;
        AccessoryContainer* container;
        bool isSelected;
    };

    class OnItemViewToggled final : public GameEvent {
    public:
        OnItemViewToggled(std::string purchaseID, bool isOn);
        std::string purchaseID;
        bool isOn;
    };

    class CheckedIconEnabler final : public GameEvent {
    public:
        CheckedIconEnabler(std::string purchaseID, bool enabled);
        std::string purchaseID;
        bool enabled;
    };

    class OnInteriorTabOpened final : public GameEvent {
    public:
        explicit OnInteriorTabOpened(bool isOpen);
        bool isOpen;
    };

    class ShowGreedyDefault final : public GameEvent {};

    class ShowLiveryReporter final : public GameEvent {};

    class LiveryReported final : public GameEvent {
    public:
        explicit LiveryReported(std::string reportedUserId);
        std::string reportedUserId;
    };
};
