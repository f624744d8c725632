/*
 * Works out the income of a route handed over before the panel opens. OnEnable passes the stored
 * city list to SetData, which adds up fare times passengers over each pair of neighbouring cities
 * and writes the text. SetCityList therefore has to come before the object is activated, as
 * storing a list does not refresh the text.
 */
#include "game/world/RouteDetailMenu.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/text/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameMode.hpp"

void RouteDetailMenu::Awake() {
    if (GameController* controller = GameController::Instance()) {
        _dbase = controller->database;
    }
}

void RouteDetailMenu::OnEnable() {
    static const std::vector<std::string> kNoCities;
    static const std::map<std::string, int> kNoDistances;
    SetData(_cityList ? *_cityList : kNoCities, _distanceList ? *_distanceList : kNoDistances);
    if (confirmButton) {
        confirmButton->interactable = _cityList && _cityList->size() > 1;
    }
}

void RouteDetailMenu::SetData(const std::vector<std::string>& cities, const std::map<std::string, int>&) {
    GameController* controller = GameController::Instance();
    Database* database = _dbase != nullptr ? _dbase : (controller != nullptr ? controller->database : nullptr);
    const bool career = controller != nullptr && controller->gameMode == GameMode::CAREER_MODE;
    // Summed wide: a long route of dear fares must not wrap round.
    double sum = 0.0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Three cities
    // give two legs, 0-1 and 1-2.
    for (std::size_t i = 0; career && database != nullptr && i + 1 < cities.size(); ++i) {
        sum += static_cast<double>(database->GetFare(cities[i], cities[i + 1])) *
               static_cast<double>(database->GetPassengerRoute(cities[i], cities[i + 1]));
    }
    if (incomeText) {
        incomeText->SetText(sum != 0.0 ? "Rp. " + engine::Format::Number(sum, "#,##0", engine::Culture::Current()) + ",-"
                                       : "-");
    }
}

void RouteDetailMenu::SetVisible(bool on) { gameObject().SetActive(on); }
