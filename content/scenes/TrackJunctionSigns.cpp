/*
 * Puts a sign post on each of two approaches to the track's junction, driven by the lane network
 * already present under the parent. The lane data is registered as a template first; then each
 * post lists the connectors leaving its approach lane and gets a board with the same number of
 * slots. The lane object must therefore be built, with its data, before the signs are placed.
 * Without it an error is logged and no sign is made.
 */
#include "content/scenes/TrackJunctionSigns.hpp"

#include "content/scenes/MinimapObjects.hpp"
#include "content/scenes/TrackLanes.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "content/scenes/TrackSignPosts.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/minimap/SignPostManager.hpp"

namespace {
/// Boards stand this far before the junction, beside the kerb of their direction.
constexpr float kBefore = 18.0f;
// Applied from the road's x position: the northbound post stands 13 to its negative side, the
// southbound one 13 to its positive side.
constexpr float kBeside = 13.0f;

// The returned board is a component of the new panel under the post, so the reference is good only
// while that object lives.
SignPostSlotsHolder_v2& Board(engine::GameObject& post, int slots) {
    engine::GameObject* object = UiBuilder::Panel("Board" + std::to_string(slots), &post.transform());
    auto* board = object->AddComponent<SignPostSlotsHolder_v2>();
    // Made inactive because it only serves as the template for labels without an icon.
    engine::GameObject* label = UiBuilder::Panel("LabelTemplate", &object->transform(), false);
    UiBuilder::Place(*label, engine::Vector2(0.0f, 0.0f), engine::Vector2(160.0f, 30.0f));
    board->LabelWithoutIconTemplate = engine::Ref<engine::RectTransform>(label->GetComponent<engine::RectTransform>());
    for (int i = 0; i < slots; ++i) {
        SignSlot entry = TrackSignPosts::Slot(object->transform(), i);
        // Icons start hidden; the slot itself is still added to the board.
        entry.IconSlot->gameObject().SetActive(false);
        board->Slots.push_back(entry);
    }
    return *board;
}

/// A board before the junction on the approach lane, one slot per connector leaving that lane.
void Junction(engine::Transform& parent, const char* name, const engine::TSLaneData& lanes, int approach,
              engine::Vector3 at, float yaw) {
    engine::GameObject* post = engine::GameObject::Create(name, &parent);
    post->transform().SetPosition(at);
    post->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* manager = post->AddComponent<SignPostManager>();
    // The approach is used as an index without a check, so it must name a lane that exists in this
    // network.
    const auto& connectors = lanes.lanes[static_cast<std::size_t>(approach)].connectors;
    // Each entry names the lane, the connector's index and 0. Three connectors give {approach, 0,
    // 0}, {approach, 1, 0} and {approach, 2, 0}, and a board called "Board3".
    for (int c = 0; c < static_cast<int>(connectors.size()); ++c) manager->pointsReference.push_back({approach, c, 0});
    manager->signBoards.emplace_back(&Board(*post, static_cast<int>(connectors.size())));
}
}  // namespace

void TrackJunctionSigns::Place(engine::Transform& parent, const std::string& trackName) {
    engine::Transform* object = parent.Find(MinimapObjects::kLaneObject);
    auto* lanes = object != nullptr ? object->GetComponent<engine::TSMainManager>() : nullptr;
    if (lanes == nullptr || !lanes->data) {
        engine::Log::Error("No lane network on track " + trackName);
        return;
    }
    // The track's name is part of the key, so networks of different tracks do not share an entry.
    engine::TSMainManager::RegisterTemplate("SceneObjects/" + trackName + "/" + MinimapObjects::kLaneObject,
                                            *lanes->data);
    const float x = TrackScenes::kRoadX;
    const float south = TrackLanes::kJunctionZ - TrackLanes::kJunctionHalf;
    const float north = TrackLanes::kJunctionZ + TrackLanes::kJunctionHalf;
    // Stands 18 south of the junction's southern edge with yaw 0; the southbound post mirrors it,
    // 18 beyond the northern edge and turned by 180 degrees.
    Junction(parent, "JunctionSign Northbound", *lanes->data, TrackLanes::NorthInnerSouth,
             {x - kBeside, 0.0f, south - kBefore}, 0.0f);
    Junction(parent, "JunctionSign Southbound", *lanes->data, TrackLanes::SouthNorth,
             {x + kBeside, 0.0f, north + kBefore}, 180.0f);
}
