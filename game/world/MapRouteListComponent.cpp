/*
 * Fills one leg row with text and tints its backgrounds, skipping widgets that are not set.
 */
#include "game/world/MapRouteListComponent.hpp"

#include <string>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

void MapRouteListComponent::SetData(const MapMenu::StopStation& station) {
    // A station "North" in city "Ames" reads "North (Ames)".
    if (OriginText) {
        OriginText->SetText(station.OriginStationName + " (" + station.OriginCityName + ")");
    }
    if (DestinationText) {
        DestinationText->SetText(station.DestinationStationName + " (" + station.DestinationCityName + ")");
    }
    if (DistanceText) {
        DistanceText->SetText(std::to_string(station.DistanceFromOrigin) + " km");
    }
}

void MapRouteListComponent::SetColor(engine::Color color) {
    // The list copies the references, not the images, so the colour reaches the real backgrounds.
    for (const auto& background : {BGOrigin, BGDestination, BGDistance}) {
        if (background) {
            background->SetColor(color);
        }
    }
}
