// The ghost rule between a local and a remote player's car, over real contact time.
#include "game/extras/NetworkCollisionPenalty.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/EngineFixture.hpp"

namespace {

class NetworkCollisionPenaltyTest : public busgame::test::EngineFixture {
protected:
    NetworkCollisionPenaltyTest() {
        local = Car("LocalCar", {0.0f, 0.5f, 0.0f}, true, "Player");
        local->GetComponent<NetworkCollisionPenalty>()->SetLocalPlayer(true);
        remote = Car("RemoteCar", {0.0f, 1.5f, 0.0f}, false, "Default");
        mirror = engine::GameObject::Create("Mirror", &remote->transform());
        mirror->SetLayer(engine::LayerMask::NameToLayer("Exterior"));
        remote->gameObject().AddComponent<NetworkCollisionPenalty>();
    }

    /// A unit box with a body; the local car is held where it is put, the remote one falls onto it.
    engine::Rigidbody* Car(const char* name, engine::Vector3 at, bool held, const char* layer) {
        engine::GameObject* car = engine::GameObject::Create(name);
        car->transform().SetPosition(at);
        car->SetLayer(engine::LayerMask::NameToLayer(layer));
        car->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3::one());
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(held);
        if (held) car->AddComponent<NetworkCollisionPenalty>();
        return body;
    }

    /// Runs the frames of `seconds`, keeping the resting remote car awake so that its contact goes on.
    void Drive(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            if (!remote->isKinematic()) remote->WakeUp();
            Step();
        }
    }

    bool Ghost() const {
        const int untouchables = engine::LayerMask::NameToLayer("Untouchables");
        const bool layers = remote->gameObject().layer() == untouchables && mirror->layer() == untouchables;
        EXPECT_EQ(layers, remote->isKinematic()) << "layers and body change together";
        return layers;
    }

    void PutBothBack() {
        local->transform().SetPosition({0.0f, 0.5f, 0.0f});
        remote->SetVelocity({});
        remote->SetPosition({0.0f, 1.5f, 0.0f});
    }

    engine::Rigidbody* local = nullptr;
    engine::Rigidbody* remote = nullptr;
    engine::GameObject* mirror = nullptr;
};

TEST_F(NetworkCollisionPenaltyTest, ARemoteCarBecomesAGhostAfterFiveSecondsOfContactUntilNoPlayerIsNear) {
    Drive(4.8f);
    EXPECT_FALSE(Ghost()) << "under five seconds of contact";
    Drive(0.5f);
    ASSERT_TRUE(Ghost()) << "just over five seconds of contact";
    EXPECT_EQ(mirror->layer(), engine::LayerMask::NameToLayer("Untouchables"));

    Drive(6.0f);
    EXPECT_TRUE(Ghost()) << "the local car is still within ten metres";

    local->transform().SetPosition({30.0f, 0.5f, 0.0f});
    Drive(4.8f);
    EXPECT_TRUE(Ghost()) << "five seconds have not passed since the player left";
    Drive(0.5f);
    ASSERT_FALSE(Ghost());
    EXPECT_EQ(remote->gameObject().layer(), engine::LayerMask::NameToLayer("Default"));
    EXPECT_EQ(mirror->layer(), engine::LayerMask::NameToLayer("Exterior"));

    // The contact time of the first penalty is gone: a new one needs five full seconds again.
    PutBothBack();
    Drive(4.8f);
    EXPECT_FALSE(Ghost());
    Drive(0.5f);
    EXPECT_TRUE(Ghost());

    EXPECT_EQ(local->gameObject().layer(), engine::LayerMask::NameToLayer("Player")) << "the local car never changes";
    EXPECT_TRUE(local->isKinematic());
}

TEST_F(NetworkCollisionPenaltyTest, OnlyTheLocalCarCountsContacts) {
    local->GetComponent<NetworkCollisionPenalty>()->SetLocalPlayer(false);
    Drive(7.0f);
    EXPECT_FALSE(Ghost());
    EXPECT_EQ(local->gameObject().layer(), engine::LayerMask::NameToLayer("Player"));
}

}  // namespace
