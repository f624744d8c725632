// One row of the developer overlay's passenger panel: a city pair and the number of riders to put on.
#include "game/extras/PassengerToolMenu.hpp"

#include "engine/ui/Text.hpp"

void PassengerToolMenu::SetData(const std::string& source, const std::string& destination) {
    if (engine::Text* text = sourceCity.get()) text->SetText(source);
    if (engine::Text* text = destinationCity.get()) text->SetText(destination);
}
