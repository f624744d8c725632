/*
 * Fills and shows the career popups when UI events arrive: station income, career completion and
 * the ad loader. The listeners are registered in `Awake` and removed in `OnDestroy`. Each popup
 * event rewires its buttons with callbacks that carry what they need from the event, fills the
 * texts and then sets the menu's visibility. The completion table gets one instantiated row per
 * statistics entry, which `CareerInfoListComponent` fills using the same number format.
 */
#include "game/route/CareerInfoMenuContainer.hpp"

#include <cstdlib>

#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MultilanguageText.hpp"
#include "game/route/CareerStatistics.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
// Labels are optional in the scene, so an empty reference is skipped. The values are positional
// parameters of the translated text, and their order matters.
void SetParams(const engine::Ref<MultilanguageText>& label, std::vector<std::string> values) {
    if (MultilanguageText* text = label.get()) {
        text->SetLanguageParam(std::move(values));
    }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
}  // namespace

// Groups digits in threes with dots. For 1234567 there are 7 digits, so a dot goes in where 6 and
// 3 digits remain, giving "1.234.567"; the `i > 0` test keeps "123" from starting with one.
std::string CareerInfoMenuContainer::FormatN0(long long value) {
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += '.';
        }
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void CareerInfoListComponent::SetData(const CareerStatistics& cs) {
    SetParams(destination, {cs.destinationStation, cs.destinationCity});
    SetParams(passengers, {CareerInfoMenuContainer::FormatN0(cs.totalPassenger)});
    SetParams(income, {CareerInfoMenuContainer::FormatN0(cs.totalIncome)});
}

void CareerInfoMenuContainer::Awake() {
    EventManager::AddListener<UIEvent::ShowIncomePopupUI>(this, &CareerInfoMenuContainer::ShowPopupInfo);
    EventManager::AddListener<UIEvent::ShowCareerCompletePopupUI>(this, &CareerInfoMenuContainer::ShowPopupInfoComplete);
    EventManager::AddListener<UIEvent::ShowAdLoader>(this, &CareerInfoMenuContainer::ShowAdLoader);
}

// The removals must mirror `Awake` one for one, or an event could still call into a destroyed
// object.
void CareerInfoMenuContainer::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ShowIncomePopupUI>(this, &CareerInfoMenuContainer::ShowPopupInfo);
    EventManager::RemoveListener<UIEvent::ShowCareerCompletePopupUI>(this,
                                                                     &CareerInfoMenuContainer::ShowPopupInfoComplete);
    EventManager::RemoveListener<UIEvent::ShowAdLoader>(this, &CareerInfoMenuContainer::ShowAdLoader);
}

void CareerInfoMenuContainer::ShowPopupInfo(const UIEvent::ShowIncomePopupUI& e) {
    if (engine::Button* approve = approveButton.get()) {
        // The handlers belong to one event. Without the clearing, a second popup would run the
        // previous event's callback as well.
        approve->onClick.RemoveAllListeners();
        // The callback is copied, as the click comes after the event has been handled. This button
        // leaves the menu open; only the reject handler hides it.
        approve->onClick.AddListener([bonus = e.onBonusTaken] {
            if (bonus) {
                bonus();
            }
        });
    }
    if (engine::Button* reject = rejectButton.get()) {
        reject->onClick.RemoveAllListeners();
        reject->onClick.AddListener([menu = incomeMenu, complete = e.onComplete] {
            SetShown(menu, false);
            if (complete) {
                complete();
            }
        });
    }
    if (e.active) {
        SetParams(infoText, {e.currentStation});
        SetParams(totalPassengerText, {std::to_string(e.totalPassenger)});
        SetParams(totalIncomeText, {FormatN0(e.totalIncome)});
        SetParams(oldIncomeText, {FormatN0(e.totalIncome)});
        // Shows the doubled income beside the old one: 750000 appears as "750.000" and
        // "1.500.000". The factor `2LL` makes the multiplication at least `long long`, so a large
        // `int` income does not overflow.
        SetParams(newIncomeText, {FormatN0(2LL * e.totalIncome)});
    }
    GameController* gc = GameController::Instance();
    // The visit is recorded and saved when the event arrives, without waiting for a button. It is
    // skipped unless the game mode, the scene controller and a current scene all exist.
    if (gc != nullptr && gc->gameMode != nullptr && gc->sceneController && gc->sceneController->CurrentScene()) {
        gc->gameMode->LastRoute().VisitStation(gc->sceneController->CurrentScene()->Name());
        gc->gameMode->SaveRoute();
    }
    SetShown(incomeMenu, e.active);
}

void CareerInfoMenuContainer::ShowPopupInfoComplete(const UIEvent::ShowCareerCompletePopupUI& e) {
    ApplyFloatUnit();
    if (engine::Button* ok = okButton.get()) {
        ok->onClick.RemoveAllListeners();
        // Captures the menu reference instead of `this`, so the handler does not depend on the
        // container. The controllers are looked up at the click, not when the popup opens, and
        // each step is guarded separately so that a missing one does not stop the rest.
        ok->onClick.AddListener([menu = careerCompleteMenu] {
            SetShown(menu, false);
            GameController* gc = GameController::Instance();
            if (gc != nullptr && gc->uiController) {
                gc->uiController->ExitGame();
            }
            if (gc != nullptr && gc->gameMode != nullptr) {
                gc->gameMode->ResetState();
            }
            if (AdManager* ads = AdManager::instance) {
                ads->HideBigBanner();
            }
        });
    }
    for (const auto& row : e.careerStatistics) {
        if (!row || !itemTemplate || !tableContainer) {
            continue;
        }
        engine::GameObject* item = engine::Instantiate(*itemTemplate, &tableContainer->transform(), false);
        // A template without the list component still yields a row, but one with the template's
        // own texts.
        if (auto* list = item->GetComponent<CareerInfoListComponent>()) {
            list->SetData(*row);
        }
    }
    // Shown last, after the rows are filled.
    SetShown(careerCompleteMenu, true);
}

void CareerInfoMenuContainer::ShowAdLoader(const UIEvent::ShowAdLoader& e) { SetShown(popupAdLoader, e.show); }

// Hides the loader directly, without going through a `ShowAdLoader` event.
void CareerInfoMenuContainer::ClosePopupAdLoader() { SetShown(popupAdLoader, false); }

void CareerInfoMenuContainer::ApplyFloatUnit() {
    if (engine::Button* button = floatUnitButton.get()) {
        button->gameObject().SetActive(false);
    }
}
