// The career's result screens: the income popup at a city, the career-complete table and its rows.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/UIEvent.hpp"

class CareerStatistics;
class MultilanguageText;

namespace engine {
class Button;
class Transform;
}  // namespace engine

/// One row of the career-complete table.
class CareerInfoListComponent : public engine::Behaviour {
public:
    engine::Ref<MultilanguageText> destination;
    engine::Ref<MultilanguageText> passengers;
    engine::Ref<MultilanguageText> income;

    void SetData(const CareerStatistics& cs);
};

/// The income popup and the career-complete table of the in-drive interface, hidden until used.
class CareerInfoMenuContainer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> incomeMenu;
    engine::Ref<MultilanguageText> infoText;
    engine::Ref<MultilanguageText> totalPassengerText;
    engine::Ref<MultilanguageText> totalIncomeText;
    engine::Ref<MultilanguageText> oldIncomeText;
    engine::Ref<MultilanguageText> newIncomeText;
    engine::Ref<engine::Button> approveButton;
    engine::Ref<engine::Button> rejectButton;
    engine::Ref<engine::GameObject> careerCompleteMenu;
    engine::Ref<engine::GameObject> tableContainer;
    std::shared_ptr<const engine::ObjectTemplate> itemTemplate;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> floatUnitButton;
    engine::Ref<engine::GameObject> popupAdLoader;

    /// `value` with "." between thousands and no decimals, as the Indonesian culture writes it.
    static std::string FormatN0(long long value);

    void ShowPopupInfo(const UIEvent::ShowIncomePopupUI& e);
    void ShowPopupInfoComplete(const UIEvent::ShowCareerCompletePopupUI& e);
    void ShowAdLoader(const UIEvent::ShowAdLoader& e);
    void ClosePopupAdLoader();
    void ApplyFloatUnit();

    void Awake() override;
    void OnDestroy() override;
};
