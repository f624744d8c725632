/*
 * Fills a sign post when the player spawns on a portal. The event's portal id selects a model from
 * signPortalData, the model's rules are narrowed to those with something to show, and the result
 * is written to one board. The label fields must be stored before ChooseRules and FillSignPost
 * run, because both read them from the object and not from parameters. The listener is held from
 * Awake to OnDestroy, so hiding the post does not remove it.
 */
#include "game/route/SignPostController.hpp"

#include <algorithm>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

namespace {
constexpr const char* kStationGate = "S-01";
constexpr const char* kFallbackGate = "G-01";

float ArrowAngle(SignDirection direction) {
    switch (direction) {
        case SignDirection::LEFT: return 180.0f;
        case SignDirection::FORWARD: return 270.0f;
        case SignDirection::RIGHT: return 0.0f;
    }
    // Reached only by a value outside the enumerators, which is then drawn like RIGHT.
    return 0.0f;
}
}  // namespace

// Prefers the data held by the scene controller and searches by tag only when there is none. The
// result can still be null, so callers have to check it.
RouteSceneData* SignPostController::CurrentSceneData() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->sceneController && gc->sceneController->CurrentSceneData() != nullptr) {
        return gc->sceneController->CurrentSceneData();
    }
    engine::GameObject* holder = engine::GameObject::FindWithTag(TagManager::SceneData);
    return holder != nullptr ? holder->GetComponent<RouteSceneData>() : nullptr;
}

void SignPostController::Awake() {
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(this, &SignPostController::OnPlayerSpawnedOnPortal);
}

void SignPostController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::PlayerSpawnedOnPortal>(this,
                                                                       &SignPostController::OnPlayerSpawnedOnPortal);
}

// The first model wins when several share a portalFrom. The pointer leads into signPortalData and
// is valid only while that vector is unchanged, so the caller stores a copy.
const SignPostController::SignPortalModel* SignPostController::GetCurrentPortalModel(const std::string& portalFrom) const {
    for (const SignPortalModel& model : signPortalData) {
        if (model.portalFrom == portalFrom) return &model;
    }
    return nullptr;
}

void SignPostController::OnPlayerSpawnedOnPortal(const GameplayEvent::PlayerSpawnedOnPortal& event) {
    const SpawnAreaProperties& labels = event.Properties;
    const RouteSceneData* data = CurrentSceneData();
    const auto entry = data != nullptr ? data->GetEntryGate() : nullptr;
    const std::string& name = gameObject().name();
    // Only logged here: the search below then finds no model, and the post is hidden by that path.
    if (signPortalData.empty()) {
        engine::Log::Error(name + " has no sign portal data");
    }
    std::string key = labels.PortalId;
    // A spawn at the station borrows the signs of the track's entry gate. With an entry gate
    // "G-02" the key changes from "S-01" to "G-02"; with no entry gate it becomes "G-01".
    if (key == kStationGate) {
        if (entry) {
            key = entry->id;
        } else {
            engine::Log::Info("Current scene data has no entry gate");
            key = kFallbackGate;
        }
    }
    engine::Log::Info("::: sign post " + name + " for portal " + key);
    const SignPortalModel* model = GetCurrentPortalModel(key);
    if (model == nullptr) {
        engine::Log::Info("Portal model for " + name + " wasn't found");
        // Drops the model of an earlier spawn, so the field doesn't describe a portal the post no
        // longer serves.
        currentPortalModel.reset();
        gameObject().SetActive(false);
        return;
    }
    currentPortalModel = *model;
    if (!model->signRules) {
        engine::Log::Error("Sign rules for " + name + " is null");
    } else if (model->signRules->empty()) {
        engine::Log::Error("Sign rules for " + name + " is empty");
    }
    CurrentCity = labels.CurrentCityLabel;
    CurrentTrack = labels.CurrentTrackLabel;
    NextCity = labels.NextCityLabel;
    PrevCity = labels.PrevCityLabel;
    NextToll = labels.NextTollLabel;
    PrevToll = labels.PrevTollLabel;
    CurrentStation = labels.CurrentStationLabel;
    // Missing rules are treated as an empty list. A board is still chosen in that case, the
    // smallest one, but no slot is written.
    FillSignPost(ChooseRules(model->signRules.value_or(std::vector<SignSlotModel>{})));
}

std::vector<SignPostController::SignSlotModel> SignPostController::ChooseRules(
    const std::vector<SignSlotModel>& rules) const {
    // Keyed by type, so a later rule replaces an earlier one of the same type and a sign shows at
    // most one line per type.
    std::map<SignType, SignSlotModel> last;
    for (const SignSlotModel& rule : rules) {
        last[rule.Type] = rule;
    }
    std::vector<SignSlotModel> chosen;
    auto take = [&](SignType type, bool wanted) {
        if (const auto found = last.find(type); wanted && found != last.end()) chosen.push_back(found->second);
    };
    // The order of these calls settles ties, because the sort below is stable. If NEXT_CITY and
    // PREV_CITY both have Priority 1 and CURRENT_TRACK has 0, the result is CURRENT_TRACK,
    // NEXT_CITY, PREV_CITY.
    take(SignType::CURRENT_STATION, !CurrentStation.empty());
    take(SignType::NEXT_CITY, !NextCity.empty());
    take(SignType::PREV_CITY, !PrevCity.empty());
    take(SignType::PREV_TOLL, !PrevToll.empty());
    take(SignType::NEXT_TOLL, !NextToll.empty());
    // Needs no label from the event, as its text comes from the rule itself.
    take(SignType::CUSTOM_LABEL, true);
    take(SignType::CURRENT_TRACK, !CurrentTrack.empty());
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const SignSlotModel& a, const SignSlotModel& b) { return a.Priority < b.Priority; });
    return chosen;
}

// Shows the smallest board with enough slots and hides the others. Boards are visited from largest
// to smallest, each fitting one replacing the choice before it. With boards of 2, 4 and 6 slots
// and 3 required, 6 is shown first, 4 takes over and 2 is hidden. Among equal sizes the later one
// in signBoards wins. Null only when there are no boards.
SignPostSlotsHolder* SignPostController::GetSuitableHolder(int requiredSlotNum) {
    std::vector<SignPostSlotsHolder*> boards;
    for (const auto& board : signBoards) {
        if (board) boards.push_back(board.get());
    }
    if (boards.empty()) {
        return nullptr;
    }
    std::stable_sort(boards.begin(), boards.end(), [](const SignPostSlotsHolder* a, const SignPostSlotsHolder* b) {
        return a->Slots.size() > b->Slots.size();
    });
    SignPostSlotsHolder* choice = nullptr;
    for (SignPostSlotsHolder* board : boards) {
        if (static_cast<int>(board->Slots.size()) < requiredSlotNum) {
            board->gameObject().SetActive(false);
            continue;
        }
        if (choice != nullptr) {
            choice->gameObject().SetActive(false);
        }
        board->gameObject().SetActive(true);
        choice = board;
    }
    // No board is large enough, and the loop has hidden them all. The largest is shown again, and
    // FillSignPost cuts the rules to its slots.
    if (choice == nullptr) {
        choice = boards.front();
        choice->gameObject().SetActive(true);
    }
    return choice;
}

// Takes over scale, position and size from the template; the target's rotation is not touched.
void SignPostController::Place(engine::RectTransform& target, const engine::RectTransform& from) {
    target.transform().SetLocalScale(from.transform().localScale());
    target.SetAnchoredPosition(from.anchoredPosition());
    target.transform().SetLocalPosition(from.transform().localPosition());
    target.SetSizeDelta(from.sizeDelta());
}

std::string SignPostController::LabelFor(const SignSlotModel& rule) const {
    switch (rule.Type) {
        case SignType::NEXT_CITY: return NextCity;
        // CurrentStation only decides in ChooseRules whether this line appears; its text is never
        // shown.
        case SignType::CURRENT_STATION: return "Terminal";
        case SignType::CUSTOM_LABEL: return rule.CustomLabel;
        case SignType::PREV_TOLL: return GetPrevTollLabel();
        case SignType::NEXT_TOLL: return GetNextTollLabel();
        case SignType::CURRENT_TRACK: return CurrentTrack;
        case SignType::PREV_CITY: return PrevCity;
    }
    return {};
}

void SignPostController::FillSignPost(const std::vector<SignSlotModel>& rules) {
    SignPostSlotsHolder* board = GetSuitableHolder(static_cast<int>(rules.size()));
    if (board == nullptr) {
        return;
    }
    // With 3 slots and 5 rules, the last two in Priority order are left out.
    const std::size_t count = std::min(board->Slots.size(), rules.size());
    for (std::size_t i = 0; i < count; ++i) {
        const SignSlotModel& rule = rules[i];
        SignSlot& slot = board->Slots[i];
        const bool toll = rule.Type == SignType::PREV_TOLL || rule.Type == SignType::NEXT_TOLL;
        // A toll line whose slot has no icon enters neither branch and still gets its text below.
        if (toll && slot.IconSlot) {
            slot.IconSlot->sprite = kTollIcon;
            slot.IconSlot->gameObject().SetActive(true);
            auto* icon = slot.IconSlot->GetComponent<engine::RectTransform>();
            if (icon != nullptr && board->IconSlotTemplate) Place(*icon, *board->IconSlotTemplate);
        } else if (!toll) {
            if (slot.IconSlot) {
                // An earlier spawn may have put a toll icon in this slot, so it has to be switched
                // off for other lines.
                slot.IconSlot->gameObject().SetActive(false);
            } else {
                engine::Log::Error("error");
            }
        }
        const auto& labelTemplate = toll ? board->LabelWithIconTemplate : board->LabelWithoutIconTemplate;
        if (slot.Label) {
            auto* label = slot.Label->GetComponent<engine::RectTransform>();
            if (label != nullptr && labelTemplate) Place(*label, *labelTemplate);
            slot.Label->SetText(LabelFor(rule));
        }
        if (slot.Arrow) {
            engine::Transform& arrow = slot.Arrow->transform();
            const engine::Vector3 angles = arrow.localEulerAngles();
            // Replaces the z angle instead of adding to it, so filling the same slot again doesn't
            // turn the arrow further.
            arrow.SetLocalEulerAngles(engine::Vector3(angles.x, angles.y, ArrowAngle(rule.Direction)));
        }
    }
}

// Names the stretch behind the player. With PrevCity "A", CurrentCity "B" and NextCity "C" it
// gives "A-B"; outside a city, with CurrentCity empty, it spans the whole way as "A-C".
std::string SignPostController::GetPrevTollLabel() const {
    return PrevCity + "-" + (!CurrentCity.empty() ? CurrentCity : NextCity);
}

// The stretch ahead: "B-C" for the same cities, and "A-C" when CurrentCity is empty, so both toll
// labels then read the same.
std::string SignPostController::GetNextTollLabel() const {
    return (!CurrentCity.empty() ? CurrentCity : PrevCity) + "-" + NextCity;
}
