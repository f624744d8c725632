// Junction boards: one slot per exit of the approach lane, the guidance path's exit naming the destination.
#include "game/minimap/SignPostManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "game/core/Gate.hpp"
#include "game/core/TagManager.hpp"
#include "game/minimap/MinimapMesh.hpp"
#include "game/route/RouteSceneData.hpp"
#include "tests/game/minimap/MinimapFixture.hpp"

namespace {

class SignPostManagerTest : public MinimapFixture {
protected:
    SignPostManagerTest() {
        mesh = engine::GameObject::Create("Drawing")->AddComponent<MinimapMesh>();
        minimap->meshCreator = mesh;
        UseLanes(Junction());
        engine::GameObject* holder = engine::GameObject::Create("SceneData");
        holder->SetTag(TagManager::SceneData);
        data = holder->AddComponent<RouteSceneData>();
        AddGate("G-01", {-60, 0, 15}, "Wanasari");
        AddGate("G-02", {50, 0, 15}, "");
        AddGate("G-03", {-15, 0, 14}, "Batugading");
        manager = engine::GameObject::Create("Junction")->AddComponent<SignPostManager>();
        for (int c = 0; c < 3; ++c) manager->pointsReference.push_back({0, c, 0});
        for (int slots : {3, 1, 2}) boards.push_back(Board(slots));
        Step();
    }

    /// Lane 0 approaches the junction; connector 0 turns left into lane 1, 1 right into lane 2 and
    /// 2 goes straight on into lane 3 after a stop.
    static engine::TSLaneData Junction() {
        engine::TSLaneData data;
        data.lanes.resize(4);
        data.lanes[0].points = {Point({0, 0, 0}, 10), Point({0, 0, 10}, 10)};
        data.lanes[0].endPointB = {0, 0, 10};
        const struct {
            engine::TSConnectorDirection direction;
            engine::Vector3 via, end, far;
        } exits[] = {{engine::TSConnectorDirection::Left, {-3, 0, 14}, {-10, 0, 15}, {-50, 0, 15}},
                     {engine::TSConnectorDirection::Right, {3, 0, 14}, {10, 0, 15}, {50, 0, 15}},
                     {engine::TSConnectorDirection::Straight, {0, 0, 15}, {0, 0, 20}, {0, 0, 60}}};
        for (int c = 0; c < 3; ++c) {
            engine::TSLaneConnector connector;
            connector.points = {Point(exits[c].via, 5)};
            connector.nextLane = c + 1;
            connector.direction = exits[c].direction;
            connector.endPointB = exits[c].end;
            connector.forcedStop = c == 2;
            data.lanes[0].connectors.push_back(connector);
            data.lanes[static_cast<std::size_t>(c + 1)].points = {Point(exits[c].end, 5), Point(exits[c].far, 40)};
        }
        for (auto& lane : data.lanes) lane.vehicleType = kBusAndGuided;
        return data;
    }
    void AddGate(const std::string& id, engine::Vector3 at, const std::string& text) {
        auto gate = std::make_shared<Gate>();
        gate->id = id;
        gate->position = at;
        gate->deadZone = 2.0f;
        gate->signPostText = text;
        data->gates.push_back(gate);
    }
    SignPostSlotsHolder_v2* Board(int slots) {
        engine::GameObject* object = engine::GameObject::Create("Board", &manager->transform());
        auto* board = object->AddComponent<SignPostSlotsHolder_v2>();
        for (int i = 0; i < slots; ++i) {
            SignSlot slot;
            slot.Label = engine::GameObject::Create("Label", &object->transform())->AddComponent<engine::Text>();
            slot.Arrow = engine::GameObject::Create("Arrow", &object->transform());
            board->Slots.push_back(slot);
        }
        manager->signBoards.emplace_back(board);
        return board;
    }
    /// The minimap guides from the approach lane to the far end of lane `exitLane`, the route to `gate`.
    void Guide(int exitLane, const std::string& gate) {
        route->destinationGate = data->gates[gate == "G-01" ? 0 : gate == "G-02" ? 1 : 2];
        minimap->Execute(Find(exitLane, -1, 1), false);
        mesh->DrawPath(Find(0, -1, 0));
        minimap->OnDefaultPathChanged();
    }
    static std::vector<std::string> Labels(const SignPostSlotsHolder_v2& board) {
        std::vector<std::string> out;
        for (const SignSlot& slot : board.Slots) out.push_back(slot.Label->text());
        return out;
    }
    /// The arrows' z angles, to the nearest degree.
    static std::vector<int> Arrows(const SignPostSlotsHolder_v2& board) {
        std::vector<int> out;
        for (const SignSlot& slot : board.Slots) {
            out.push_back(static_cast<int>(std::lround(slot.Arrow->transform().localEulerAngles().z)) % 360);
        }
        return out;
    }

    MinimapMesh* mesh = nullptr;
    RouteSceneData* data = nullptr;
    SignPostManager* manager = nullptr;
    std::vector<SignPostSlotsHolder_v2*> boards;
};

TEST_F(SignPostManagerTest, TheExitThePathTakesNamesTheDestinationAndTheOthersTheirGates) {
    // The path turns right towards G-03, though G-03 lies nearest the left exit's end. The forced stop
    // straight on takes no slot, so the two-slot board is the one shown.
    Guide(2, "G-03");
    EXPECT_TRUE(manager->filled());
    SignPostSlotsHolder_v2& board = *boards[2];
    EXPECT_TRUE(board.gameObject().activeSelf());
    EXPECT_FALSE(boards[0]->gameObject().activeSelf());
    EXPECT_EQ(Labels(board), (std::vector<std::string>{"BATUGADING", "KOTA"})) << "G-02's sign text is empty";
    EXPECT_EQ(Arrows(board), (std::vector<int>{0, 180}));
    for (const auto& gate : data->gates) EXPECT_FLOAT_EQ(gate->deadZone, 2.0f) << "the gates' own data stays";

    // After the next path change the route turns left towards G-01: G-03, nearest the right exit's end
    // of those left, takes it.
    Guide(1, "G-01");
    EXPECT_EQ(Labels(board), (std::vector<std::string>{"WANASARI", "BATUGADING"}));
    EXPECT_EQ(Arrows(board), (std::vector<int>{180, 0}));
}

TEST_F(SignPostManagerTest, ABoardWaitsForAPathThroughItsJunctionAndLabelsUnclaimedExits) {
    // A path from lane 1 onwards never passes the approach lane's connectors.
    route->destinationGate = data->gates[0];
    minimap->Execute(Find(1, -1, 1), false);
    mesh->DrawPath(Find(1, -1, 0));
    minimap->OnDefaultPathChanged();
    Step(3);
    EXPECT_FALSE(manager->filled());
    // Only the destination gate is left in the scene: the other exit is "Kota".
    data->gates.resize(1);
    mesh->DrawPath(Find(0, -1, 0));
    Step(2);
    ASSERT_TRUE(manager->filled());
    EXPECT_EQ(Labels(*boards[2]), (std::vector<std::string>{"WANASARI", "KOTA"}));
}

TEST_F(SignPostManagerTest, WithoutAMinimapTheBoardReportsIt) {
    route->minimapController = nullptr;
    engine::GameObject::Create("Other")->AddComponent<SignPostManager>();
    EXPECT_TRUE(Logged("[SignPostManager] Minimap controller not found!"));
}

}  // namespace
