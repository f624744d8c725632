// Test fixture of the passenger service: a career route A - B - C of the test catalogue, a
// floating bus with its control states and door points, the passenger figures, and what the
// service tells the interface (income popups, career tables).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/render/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateBody.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/TagManager.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/CareerStatistics.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/PassengerSpawner.hpp"
#include "game/route/RouteSceneController.hpp"
#include "support/GameFixture.hpp"

// Base for tests that need a running route. The constructor prepares scene, catalogue and
// listeners; a test then calls StartRoute, adds spawners if it needs them, and raises events. The
// pointers below do not own their objects and are not cleared when a test destroys them, so they
// are valid only until then or until the next StartRoute.
class PassengerFixture : public GameFixture {
protected:
    // Each name is registered as a template under "Passenger/" and handed to the spawners. Saved
    // records in the tests use the first one wherever the figure itself should be valid.
    inline static const std::vector<std::string> kModels{"psg_pljr1", "psg_ibu1"};

    /// A figure as the shipped ones: kinematic body, animator, behaviour, notice volume and a
    /// capsule body tagged "Passenger".
    static void BuildFigure(engine::GameObject& root) {
        auto* body = root.AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so the figure moves only where code puts it and does not
        // fall in a scene without ground.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        root.AddComponent<engine::Animator>();
        root.AddComponent<PassengerAI>();
        auto* notice = root.AddComponent<engine::SphereCollider>();
        notice->SetRadius(1.2f);
        // Set forward of the figure: with radius 1.2 around z 0.6 it reaches 1.8 ahead but only
        // 0.6 behind.
        notice->SetCenter({0.0f, 0.9f, 0.6f});
        notice->SetIsTrigger(true);
        engine::GameObject* figure = engine::GameObject::Create("Body", &root.transform());
        // The tag sits on the child with the capsule, not on the root that carries PassengerAI, so
        // code that meets this collider has to go up to the parent for the behaviour.
        figure->SetTag("Passenger");
        auto* capsule = figure->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.7f);
        // Half of the height 1.7, which puts the foot of the capsule at the figure's origin.
        capsule->SetCenter({0.0f, 0.85f, 0.0f});
        capsule->SetIsTrigger(true);
    }

    // Parents the point to the bus, so it travels along with it; the bus must exist before this is
    // called.
    engine::GameObject* Point(const char* name, engine::Vector3 local) {
        engine::GameObject* point = engine::GameObject::Create(name, &bus->transform());
        point->transform().SetLocalPosition(local);
        return point;
    }

    PassengerFixture() {
        // The door states are shared static objects that outlive a test, so a key press left over
        // from the previous one would carry into this one.
        for (DoorClose* door : {static_cast<DoorClose*>(VehicleState::DOOR_CLOSE),
                                static_cast<DoorClose*>(VehicleState::DOOR_OPEN)}) {
            door->doorKeyPressed = false;
        }
        for (const std::string& model : kModels) {
            engine::Resources::RegisterTemplate("Passenger/" + model, &PassengerFixture::BuildFigure);
        }
        RegisterTestMenuScene("TestMain");
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        gc = GameController::Instance();
        gc->gameMode = GameMode::CAREER_MODE;
        for (const char* city : {"A", "B", "C"}) {
            // City and track share one name here, and the station name is built from it; "Station
            // B" is what the popup tests compare with.
            gc->playerTracks->push_back(std::make_shared<MapMenu::MapTrack>(
                city, city, AreaType::CITY, false, "S-01", std::string("Station ") + city, 0.0f, 0.0f, ""));
        }
        auto& legs = GameMode::CAREER_MODE->LastPassengerData().passengerDestination;
        // Passengers per leg of the route. These are not riders: tests board their own with
        // AddPassengers.
        legs = {{"A", "B", 12}, {"B", "C", 7}};
        EventManager::AddListener<UIEvent::ShowIncomePopupUI>(ListenerIdentity::Of(this),
                                                              [this](const UIEvent::ShowIncomePopupUI& e) {
                                                                  // Events with active false are ignored, so the size
                                                                  // of the vector counts popups opened.
                                                                  if (e.active) incomePopups.push_back(e);
                                                              });
        EventManager::AddListener<UIEvent::ShowCareerCompletePopupUI>(
            ListenerIdentity::Of(this),
            [this](const UIEvent::ShowCareerCompletePopupUI& e) { careerTables.push_back(e.careerStatistics); });
    }

    // The listeners capture this, so they must be gone before the fixture is; a later event would
    // otherwise call into a destroyed object.
    ~PassengerFixture() override {
        EventManager::RemoveListener<UIEvent::ShowIncomePopupUI>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<UIEvent::ShowCareerCompletePopupUI>(ListenerIdentity::Of(this));
    }

    /// The route scene controller at `trackIndex`, the bus, and the passenger controller.
    void StartRoute(int trackIndex = 0, int seats = 0) {
        // The order matters: the scene controller is registered and given its track first, then
        // the bus is built, and one frame passes before the passenger controller is initialised
        // with that bus.
        route = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
        gc->sceneController = route;
        route->SetTrackIndex(trackIndex);
        MakeBus(seats);
        Step();
        MakeController();
    }

    // Kept apart from StartRoute so that a test can replace the controller alone, as after a
    // reload, with route and bus still standing. Needs the bus to be made already.
    void MakeController() {
        engine::GameObject* holder = engine::GameObject::Create("PassengerController");
        pc = holder->AddComponent<PassengerController>();
        gc->passengerController = pc;
        pc->Init(bus);
    }

    /// A floating bus facing +z at the origin with the door points of the shipped bus.
    void MakeBus(int seats) {
        bus = engine::GameObject::Create("Bus");
        // Inactive while it is put together and switched on at the end, when components, door
        // points and seat limit are all in place.
        bus->SetActive(false);
        bus->SetTag(TagManager::Player);
        auto* body = bus->AddComponent<engine::Rigidbody>();
        // There is no ground under the bus, so gravity would pull it away from the origin.
        body->SetUseGravity(false);
        bus->AddComponent<engine::VehicleController>();
        bus->AddComponent<ZORVEKVehicleStandardInput>();
        bus->AddComponent<ZORVEKVehicleAudio>();
        effects = bus->AddComponent<ZORVEKVehicleVisualEffects>();
        bus->AddComponent<ZORVEKRigidbodyPause>();
        machine = bus->AddComponent<MachineController>();
        // The door point is outside at ground height and the stair point is 0.6 further in and 0.3
        // higher; the rear pair has the same offsets.
        effects->frontDoorPoint = Point("FrontDoor", {1.6f, 0.0f, 4.2f});
        effects->frontStairPoint = Point("FrontStairs", {1.0f, 0.3f, 4.2f});
        effects->rearDoorPoint = Point("RearDoor", {1.6f, 0.0f, -1.5f});
        effects->rearStairPoint = Point("RearStairs", {1.0f, 0.3f, -1.5f});
        // With the default of 0, tests still put eleven riders aboard through AddPassengers; a
        // boarding test that needs a full bus passes a real number.
        effects->passengerCountLimit = seats;
        bus->SetActive(true);
        gc->playerBus = bus;
    }

    void SetDoors(bool open) {
        if (machine->isDoorsOpened() != open) {
            machine->doorStates->doorKeyPressed = true;
        }
        EXPECT_TRUE(StepUntil([&] { return machine->isDoorsOpened() == open; }, 600));
    }

    /// A station (or street) spawner box of 4 x 4 m at `position` used for gate "S-01".
    PassengerSpawner* MakeSpawner(const std::string& name, engine::Vector3 position,
                                  PassengerSpawner::Type type = PassengerSpawner::Type::Station) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 1.0f, 4.0f});
        object->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* spawner = object->AddComponent<PassengerSpawner>();
        spawner->spawnLocation = type;
        // Matches the gate the tests enter through. A test that wants a spawner left out gives it
        // another one afterwards.
        spawner->gates = {"S-01"};
        for (const std::string& model : kModels) {
            // The templates exist by now because the constructor registers them. Nobody is waiting
            // yet: passengers come from Spawn or the scene-loaded event.
            spawner->passengerTemplates.push_back(engine::Resources::LoadTemplate("Passenger/" + model));
        }
        return spawner;
    }

    /// Runs the drop-off stop at the current track and waits for its income popup.
    bool DropOffUntilPopup(int maxFrames = 60 * 40) {
        engine::GameObject* point = engine::GameObject::Create("DropPoint");
        EventManager::TriggerEvent(GameplayEvent::DropArea(point, route->TrackIndex()));
        // Counted after the event is raised, so the popup has to arrive in a later frame.
        // Comparing with this count lets a test run several stops without emptying the vector.
        const std::size_t before = incomePopups.size();
        return StepUntil([&] { return incomePopups.size() > before; }, maxFrames);
    }

    int Cash() const { return gc->player->cash; }

    GameController* gc = nullptr;
    RouteSceneController* route = nullptr;
    PassengerController* pc = nullptr;
    engine::GameObject* bus = nullptr;
    ZORVEKVehicleVisualEffects* effects = nullptr;
    MachineController* machine = nullptr;
    // Kept for the whole test and never cleared between stops, hence the use of back() for the
    // latest one.
    std::vector<UIEvent::ShowIncomePopupUI> incomePopups;
    std::vector<std::vector<std::shared_ptr<CareerStatistics>>> careerTables;
};
