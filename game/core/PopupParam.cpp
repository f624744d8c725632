// Construction of a popup button: label translation and the button's tint.
#include "game/core/PopupParam.hpp"

#include <utility>

#include "game/core/GameController.hpp"

PopupAction::PopupAction(std::string Message, std::function<void()> Action, bool isStayOnCurrentGameState,
                         bool bigButton, std::optional<engine::Color32> color, std::optional<ButtonImage> image,
                         bool translateMessage)
    : Message(std::move(Message)),
      Action(std::move(Action)),
      bigButton(bigButton),
      color(color.value_or(DefaultColor).ToColor()),
      image(std::move(image)),
      IsStayOnCurrentGameState(isStayOnCurrentGameState) {
    if (!translateMessage) {
        return;
    }
    const GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        return;
    }
    if (auto translated = controller->GetLanguage(this->Message)) {
        this->Message = std::move(*translated);
    }
}
