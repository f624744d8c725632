// The Ready tab's panel of the route selection: the chosen route's expected income.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

class Database;

namespace engine {
class Button;
class Text;
}  // namespace engine

/// When shown it computes the income of the city list (fare times passengers per leg, in the
/// career only) and lets the confirm button be pressed only for a route of more than one city.
class RouteDetailMenu : public engine::Behaviour {
public:
    enum class DetailItem { LabelFrom = 0, LabelTo = 1, LabelDistance = 2 };

    engine::Ref<engine::Text> incomeText;
    engine::Ref<engine::Button> confirmButton;

    void Awake() override;
    void OnEnable() override;

    const std::shared_ptr<std::vector<std::string>>& CityList() const { return _cityList; }
    void SetCityList(std::shared_ptr<std::vector<std::string>> cities) { _cityList = std::move(cities); }
    const std::shared_ptr<std::map<std::string, int>>& DistanceList() const { return _distanceList; }
    void SetDistanceList(std::shared_ptr<std::map<std::string, int>> distances) {
        _distanceList = std::move(distances);
    }

    /// "Rp. " + the income with "#,##0" + ",-", or "-" when it is 0.
    void SetData(const std::vector<std::string>& cities, const std::map<std::string, int>& distances);
    void SetVisible(bool on);

private:
    std::shared_ptr<std::vector<std::string>> _cityList = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::map<std::string, int>> _distanceList = std::make_shared<std::map<std::string, int>>();
    Database* _dbase = nullptr;
};
