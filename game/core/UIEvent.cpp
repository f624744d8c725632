// Constructors of the interface messages, including the two that act on the game's state.
#include "game/core/UIEvent.hpp"

#include <utility>

#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"

namespace {

// Replaces text by its language-table text; leaves it alone when there is no controller or
// no table yet, so a request made before the table loads keeps its readable key.
void TranslateInPlace(const GameController* controller, std::string& text) {
    // A null controller is accepted here, so the popup constructor can pass on the result of
    // Instance() unchecked.
    if (controller == nullptr) {
        return;
    }
    // The text is overwritten only when the lookup yields a value, so a failed lookup never blanks
    // a title or message.
    if (auto translated = controller->GetLanguage(text)) {
        text = std::move(*translated);
    }
}

}  // namespace

UIEvent::LogText::LogText(std::string Log) : Log(std::move(Log)) {}

UIEvent::ShowLoading::ShowLoading(std::string message, LoadingMode mode, bool show, Action CloseAction)
    : message(std::move(message)), show(show), mode(mode), CloseAction(std::move(CloseAction)) {}

// Message and close action are left to their default constructors, so CloseAction is an empty
// function; calling an empty std::function throws, so code that uses it has to test it first.
UIEvent::ShowLoading::ShowLoading(bool show) : show(show), mode(LoadingMode::Plain) {}

UIEvent::FullScreenLoading::FullScreenLoading(float ValueMin, float ValueMax, std::string Message)
    : Show(true), ProgressMin(ValueMin), ProgressMax(ValueMax), Message(std::move(Message)) {}

// Both progress values are set explicitly because plain floats without an initialiser would hold
// indeterminate values; the string starts empty by itself.
UIEvent::FullScreenLoading::FullScreenLoading(bool Show) : Show(Show), ProgressMin(0.0f), ProgressMax(0.0f) {}

UIEvent::ShowNotification::ShowNotification(std::string InfoText, Action OnAction, std::string ActionText)
    : InfoText(std::move(InfoText)), OnAction(std::move(OnAction)), ActionText(std::move(ActionText)) {}

// The pointer is moved into the field first, so the checks below must use `parameter`; `param` is
// already empty by then. A null pointer is accepted and stays null in the message. The translation
// changes the shared object itself and leaves its flag set, so building a second message from the
// same object looks up the already translated text as a key.
UIEvent::ShowPopup::ShowPopup(std::shared_ptr<PopupParam> param) : parameter(std::move(param)) {
    if (parameter == nullptr || !parameter->translateLanguage) {
        return;
    }
    const GameController* controller = GameController::Instance();
    TranslateInPlace(controller, parameter->title);
    TranslateInPlace(controller, parameter->message);
}

// Nothing is translated on this path: the constructor has finished before the raiser fills in the
// texts, so setting `translateLanguage` afterwards has no effect here.
UIEvent::ShowPopup::ShowPopup() : parameter(std::make_shared<PopupParam>()) {}

// Building this message is what changes the balance, even if it is never raised, so it should not
// be constructed just to inspect or prepare it. Cash is the new total and not a difference: with
// 500 held, passing 200 leaves 200. No range check is made, and nothing is written to storage
// here.
UIEvent::SetPlayerDataUI::SetPlayerDataUI(int Cash) : PlayerData(nullptr) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        return;
    }
    // The message only points at the controller's record and does not own it, so a listener sees
    // the live player and has to allow for null.
    PlayerData = controller->player;
    if (PlayerData != nullptr) {
        PlayerData->cash = Cash;
    }
}

UIEvent::ShowIncomePopupUI::ShowIncomePopupUI(std::string currentStation, int totalPassenger, int totalIncome,
                                              Action onComplete, Action onBonusTaken)
    : currentStation(std::move(currentStation)),
      totalPassenger(totalPassenger),
      totalIncome(totalIncome),
      onComplete(std::move(onComplete)),
      onBonusTaken(std::move(onBonusTaken)),
      active(true) {}

// The counts are plain integers and need explicit zeros; the station and both actions start out
// empty on their own.
UIEvent::ShowIncomePopupUI::ShowIncomePopupUI(bool active) : totalPassenger(0), totalIncome(0), active(active) {}

// Moving the vector hands over the list, but its rows remain shared objects, so a change to a row
// is visible to everyone who holds it.
UIEvent::ShowCareerCompletePopupUI::ShowCareerCompletePopupUI(
    std::vector<std::shared_ptr<CareerStatistics>> careerStatistics)
    : careerStatistics(std::move(careerStatistics)) {}

UIEvent::ShowAdLoader::ShowAdLoader(bool show) : show(show) {}

UIEvent::ShowDisplayHeader::ShowDisplayHeader(bool IsShow, bool Authenticated)
    : IsShow(IsShow), Authenticated(Authenticated) {}

UIEvent::ShowNotLoggedInIcon::ShowNotLoggedInIcon(bool IsShow) : IsShow(IsShow) {}

UIEvent::MenuPin::MenuPin(InteractablePin* pin) : pin(pin) {}

UIEvent::TextPin::TextPin(bool open, InteractableTextPin* pinText) : open(open), pinText(pinText) {}

UIEvent::ColorPin::ColorPin(bool open, InteractableColorPin* pinColor) : open(open), pinColor(pinColor) {}

UIEvent::StrobeColorPin::StrobeColorPin(bool open, InteractableStrobeColorPin* pinStrobeColor)
    : open(open), pinStrobeColor(pinStrobeColor) {}

// A listener can tell the two kinds of update apart by whether `cartItem` is null, so a null item
// passed here would look like a removal with an empty id.
UIEvent::CartUpdate::CartUpdate(std::shared_ptr<CartItem> cartItem) : cartItem(std::move(cartItem)) {}

UIEvent::CartUpdate::CartUpdate(std::string newPurchaseID) : newPurchaseID(std::move(newPurchaseID)) {}

UIEvent::AccessoryCosmeticQueue::AccessoryCosmeticQueue(std::optional<BusAccessoryText::CustomText> customText,
                                                        std::optional<BusAccessoryColor::CustomColor> customColor,
                                                        std::optional<BusStrobeColor::CustomColor> customStrobeColor)
    : customText(std::move(customText)),
      customColor(std::move(customColor)),
      customStrobeColor(std::move(customStrobeColor)) {}

UIEvent::CosmeticQueueRemoval::CosmeticQueueRemoval(std::string containerID) : containerID(std::move(containerID)) {}

UIEvent::OnGarageMenuOpened::OnGarageMenuOpened(bool isOpen) : isOpen(isOpen) {}

UIEvent::OnAccessoryTabOpened::OnAccessoryTabOpened(std::vector<int> compatibleTypes, bool isOpen, bool rootOnly)
    : compatibleTypes(std::move(compatibleTypes)), isOpen(isOpen), rootOnly(rootOnly) {}

UIEvent::OnAccessorySelected::OnAccessorySelected(std::string accessoryID, AccessoryContainer* container,
                                                  bool isSelected)
    : accessoryID(std::move(accessoryID)), container(container), isSelected(isSelected) {}

UIEvent::OnItemViewToggled::OnItemViewToggled(std::string purchaseID, bool isOn)
    : purchaseID(std::move(purchaseID)), isOn(isOn) {}

UIEvent::CheckedIconEnabler::CheckedIconEnabler(std::string purchaseID, bool enabled)
    : purchaseID(std::move(purchaseID)), enabled(enabled) {}

UIEvent::OnInteriorTabOpened::OnInteriorTabOpened(bool isOpen) : isOpen(isOpen) {}

UIEvent::LiveryReported::LiveryReported(std::string reportedUserId) : reportedUserId(std::move(reportedUserId)) {}
