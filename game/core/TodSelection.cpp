/*
 * Hands a chosen start time to the title controller, if one exists.
 */
#include "game/core/TodSelection.hpp"

#include "game/core/TitleScreenController.hpp"

void TodSelection::ChooseTod(float seconds) {
    if (TitleScreenController* title = TitleScreenController::Instance()) {
        title->daySetting = seconds;
    }
}
