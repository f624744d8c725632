/*
 * Labels the boards before a junction with the gates its exits lead to. A change of the minimap's
 * default path calls `SetDirty`, which starts a routine that looks each frame for the exit the
 * guidance path takes and then runs `Setup` once. `Setup` drops forced-stop exits, picks a board
 * by slot count and lets the gates claim exits one by one, the destination first. Exits that stay
 * unclaimed get the default label. Lane data is looked up through the minimap's traffic manager at
 * each use, so nothing here holds pointers into it between calls.
 */
#include "game/minimap/SignPostManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Gate.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"

void SignPostSlotsHolder_v2::Awake() {
    for (SignSlot& slot : Slots) {
        if (slot.IconSlot) slot.IconSlot->gameObject().SetActive(false);
        if (slot.Label) slot.Label->SetText("");
    }
}

// The label takes its placement from the template without an icon. Missing labels, templates and
// arrows are each skipped on their own, so a partly equipped slot is still filled as far as
// possible.
void SignPostSlotsHolder_v2::SetSlot(int position, int direction, const std::string& text) {
    if (position < 0 || position >= static_cast<int>(Slots.size())) return;
    SignSlot& slot = Slots[static_cast<std::size_t>(position)];
    if (slot.Label) {
        auto* label = slot.Label->GetComponent<engine::RectTransform>();
        if (label != nullptr && LabelWithoutIconTemplate) {
            const engine::RectTransform& from = *LabelWithoutIconTemplate;
            label->transform().SetLocalScale(from.transform().localScale());
            label->SetAnchoredPosition(from.anchoredPosition());
            label->transform().SetLocalPosition(from.transform().localPosition());
            label->SetSizeDelta(from.sizeDelta());
        }
        std::string upper = text;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        slot.Label->SetText(std::move(upper));
    }
    if (!slot.Arrow) return;
    float z = 0.0f;
    switch (direction) {
        case 0:
            z = 180.0f;
            break;
        case 1:
            z = 0.0f;
            break;
        case 2:
            z = 270.0f;
            break;
        default:
            // An unknown direction, such as the -1 that `Setup` passes for an exit without a
            // connector, leaves the arrow as it was.
            return;
    }
    engine::Transform& arrow = slot.Arrow->transform();
    const engine::Vector3 angles = arrow.localEulerAngles();
    // Only z is replaced; the arrow's x and y angles stay as the scene set them.
    arrow.SetLocalEulerAngles({angles.x, angles.y, z});
}

void SignPostManager::Awake() {
    _gc = engine::Ref<GameController>(GameController::Instance());
    // Each reference depends on the one before, so a missing controller leaves the later ones
    // empty. Without a minimap nothing is subscribed and the boards are not refilled by path
    // changes.
    _sceneControl = engine::Ref<RouteSceneController>(_gc != nullptr ? _gc->sceneController.get() : nullptr);
    _minimap = engine::Ref<MinimapController>(_sceneControl ? _sceneControl->minimapController.get() : nullptr);
    if (!_minimap) {
        engine::Log::Error("[SignPostManager] Minimap controller not found!");
        return;
    }
    _minimap->OnDefaultPathChanged.Add(this, &SignPostManager::SetDirty);
}

// The subscription holds `this`, so it must end before the object does.
void SignPostManager::OnDestroy() {
    if (_minimap) _minimap->OnDefaultPathChanged.Remove(this, &SignPostManager::SetDirty);
}

// The flag is reset before the routine starts, or its loop would end at once. If an earlier
// routine is still waiting, whichever finds the exit first sets `_filled` and the other stops at
// its next check.
void SignPostManager::SetDirty() {
    _filled = false;
    StartRoutine(TryToSetup());
}

// The path may not reach the junction yet, so a failed search is repeated every frame with no time
// limit.
engine::Routine SignPostManager::TryToSetup() {
    while (!_filled) {
        if (auto exit = GetSelectedConnector()) {
            Setup(*exit);
            _filled = true;
        }
        co_await engine::NextFrame();
    }
}

const std::vector<engine::TSLane>* SignPostManager::Lanes() const {
    return _minimap && _minimap->trafficManager ? &_minimap->trafficManager->lanes : nullptr;
}

// Checks both indices against the current lanes and returns null when either is out of range. The
// pointer refers into the lane's own array and should be used at once.
const engine::TSLaneConnector* SignPostManager::ConnectorOf(const PointReference& exit) const {
    const auto* lanes = Lanes();
    if (lanes == nullptr || exit.lane < 0 || exit.lane >= static_cast<int>(lanes->size())) return nullptr;
    const auto& connectors = (*lanes)[static_cast<std::size_t>(exit.lane)].connectors;
    if (exit.connector < 0 || exit.connector >= static_cast<int>(connectors.size())) return nullptr;
    return &connectors[static_cast<std::size_t>(exit.connector)];
}

std::optional<SignPostManager::PointReference> SignPostManager::GetSelectedConnector() const {
    if (!_minimap || pointsReference.empty()) return std::nullopt;
    const auto& path = _minimap->GetPath();
    const int lane = pointsReference.front().lane;
    const Waypoint* taken = nullptr;
    for (const WaypointPtr& w : path) {
        // Points of the lane itself have connector index -1 and are skipped. There is no break, so
        // the last match counts: if the path holds connector 1 and later connector 2 of this lane,
        // 2 is taken.
        if (w && w->userData.connectorIndex >= 0 && w->userData.laneIndex == lane) taken = w.get();
    }
    if (taken == nullptr) return std::nullopt;
    for (const PointReference& exit : pointsReference) {
        if (exit.connector == taken->userData.connectorIndex) return exit;
    }
    // The path leaves by a connector that is not listed as an exit; `TryToSetup` takes this as not
    // ready and tries again.
    return std::nullopt;
}

std::vector<SignPostManager::PointReference> SignPostManager::FilterPointReferences() const {
    std::vector<PointReference> exits;
    for (const PointReference& exit : pointsReference) {
        const engine::TSLaneConnector* connector = ConnectorOf(exit);
        // An exit whose connector cannot be resolved is kept: it still takes a slot, but its arrow
        // is not turned.
        if (connector == nullptr || !connector->forcedStop) exits.push_back(exit);
    }
    return exits;
}

// Shows the smallest board with enough slots and hides the others. Going from large to small, each
// board that fits replaces the previous choice: for 4 exits and boards of 6, 4 and 3 slots, the 6
// is shown, then hidden in favour of the 4, and the 3 is hidden. Of equal boards the later one
// wins.
SignPostSlotsHolder_v2* SignPostManager::GetSuitableHolder(int requiredSlotNum) {
    std::vector<SignPostSlotsHolder_v2*> boards;
    for (const auto& board : signBoards) {
        if (board) boards.push_back(board.get());
    }
    if (boards.empty()) return nullptr;
    std::stable_sort(boards.begin(), boards.end(),
                     [](const auto* a, const auto* b) { return a->Slots.size() > b->Slots.size(); });
    SignPostSlotsHolder_v2* choice = nullptr;
    for (SignPostSlotsHolder_v2* board : boards) {
        if (static_cast<int>(board->Slots.size()) < requiredSlotNum) {
            board->gameObject().SetActive(false);
            continue;
        }
        if (choice != nullptr) choice->gameObject().SetActive(false);
        board->gameObject().SetActive(true);
        choice = board;
    }
    // No board is large enough, so the largest is used; `SetSlot` ignores the positions beyond its
    // slots.
    if (choice == nullptr) {
        choice = boards.front();
        choice->gameObject().SetActive(true);
    }
    return choice;
}

bool SignPostManager::IsDestination(const Gate& gate) const {
    const Gate* destination = _sceneControl ? _sceneControl->destinationGate.get() : nullptr;
    return destination != nullptr && (destination == &gate || destination->id == gate.id);
}

std::vector<std::shared_ptr<Gate>> SignPostManager::SortGates(const std::vector<std::shared_ptr<Gate>>& gates,
                                                              const PointReference& selected) const {
    // The keys are kept beside the gates: the gates themselves are the scene's and place the bus.
    const auto* lanes = Lanes();
    const bool known = lanes != nullptr && selected.lane >= 0 && selected.lane < static_cast<int>(lanes->size());
    const engine::Vector3 from =
        known ? (*lanes)[static_cast<std::size_t>(selected.lane)].endPointB : engine::Vector3::zero();
    std::vector<std::pair<float, std::shared_ptr<Gate>>> keyed;
    for (const auto& gate : gates) {
        if (!gate) continue;
        // Distances cannot be negative, so key 0 brings the destination to the front. With gates
        // at 120 and 40 and the destination at 300, the order is destination, 40, 120. The stable
        // sort keeps equal keys in scene order.
        keyed.emplace_back(IsDestination(*gate) ? 0.0f : (gate->position - from).magnitude(), gate);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Gate>> sorted;
    for (auto& entry : keyed) sorted.push_back(std::move(entry.second));
    return sorted;
}

// Compares lane, connector and point. The result is empty when the selected exit was filtered out
// as a forced stop, and the destination then gets no slot.
std::optional<SignPostManager::PointReference> SignPostManager::GetNearestConnector(
    const Gate&, const PointReference& selected, const std::vector<PointReference>& exits) {
    for (const PointReference& exit : exits) {
        if (exit.lane == selected.lane && exit.connector == selected.connector && exit.point == selected.point)
            return exit;
    }
    return std::nullopt;
}

std::optional<SignPostManager::PointReference> SignPostManager::GetNearestConnector(
    const Gate& gate, const std::vector<PointReference>& exits) const {
    std::optional<PointReference> nearest;
    float best = 0.0f;
    for (const PointReference& exit : exits) {
        // Every exit is a connector of the first exit's lane.
        const engine::TSLaneConnector* connector = ConnectorOf({exits.front().lane, exit.connector, exit.point});
        if (connector == nullptr) continue;
        const float d = (connector->endPointB - gate.position).magnitude();
        // The strict comparison lets the earlier exit win a tie.
        if (!nearest || d < best) {
            nearest = exit;
            best = d;
        }
    }
    return nearest;
}

// Slots are filled in claiming order, not by the exits' position on the road. With three exits and
// two gates that find one, slots 0 and 1 get the gates' texts and slot 2 the default label.
void SignPostManager::Setup(const PointReference& selected) {
    std::vector<PointReference> exits = FilterPointReferences();
    SignPostSlotsHolder_v2* board = GetSuitableHolder(static_cast<int>(exits.size()));
    const RouteSceneData* data = SignPostController::CurrentSceneData();
    if (board == nullptr) return;
    auto directionOf = [this](const PointReference& exit) {
        const engine::TSLaneConnector* connector = ConnectorOf(exit);
        return connector != nullptr ? static_cast<int>(connector->direction) : -1;
    };
    int position = 0;
    if (data != nullptr) {
        // The order decides who gets what: the destination comes first so that no other gate can
        // claim the selected exit as its nearest, and closer gates choose before distant ones.
        for (const auto& gate : SortGates(data->gates, selected)) {
            if (exits.empty()) break;
            const auto exit =
                IsDestination(*gate) ? GetNearestConnector(*gate, selected, exits) : GetNearestConnector(*gate, exits);
            if (!exit) continue;
            board->SetSlot(position++, directionOf(*exit),
                           gate->signPostText.empty() ? kDefaultLabel : gate->signPostText);
            // A claimed exit leaves the list, so no two gates share one. `exit` is a copy and
            // stays valid during the erase, and the search is sure to succeed because the copy
            // came from this list.
            exits.erase(std::find_if(exits.begin(), exits.end(), [&](const PointReference& e) {
                return e.lane == exit->lane && e.connector == exit->connector && e.point == exit->point;
            }));
        }
    }
    for (const PointReference& exit : exits) board->SetSlot(position++, directionOf(exit), kDefaultLabel);
}
