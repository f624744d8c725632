// Builders and an event recorder shared by the physics tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace busgame::test {

/// Records every physics event as "<own object> <event> <other object>".
class PhysicsRecorder : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    // The collision's collider is the other party, so both kinds of event are recorded in the same
    // form.
    void OnCollisionEnter(engine::Collision& c) override { Note("CollisionEnter", *c.collider()); }
    void OnCollisionStay(engine::Collision& c) override { Note("CollisionStay", *c.collider()); }

    /// The events without the Stay ones, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            // The whole text is searched, object names included, so objects whose events should be
            // kept need names without "Stay".
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        }
        return out;
    }
    // Counts events whose text contains the given part, so "TriggerEnter" counts for every partner
    // and "TriggerEnter Bus" narrows it to partners whose names start with Bus.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e.find(what) != std::string::npos ? 1 : 0;
        return n;
    }

    // Grows in callback order and is not cleared here, so counts cover the recorder's whole life.
    std::vector<std::string> events;

private:
    void Note(const char* what, engine::Collider& other) {
        events.push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

inline engine::BoxCollider* MakeBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                                    bool trigger = false, const char* layer = "Default") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    // The name must match a layer by exact case, since NameToLayer answers -1 for an unknown one.
    object->SetLayer(engine::LayerMask::NameToLayer(layer));
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    // Without a body the box is a static collider. Tests remove it by destroying its game object,
    // not through this pointer.
    return box;
}

/// A unit box with a rigid body, gravity off unless asked.
inline engine::Rigidbody* MakeBody(const std::string& name, engine::Vector3 position, bool kinematic,
                                   bool gravity = false, const char* layer = "Default") {
    // The box reaches half a unit from its centre, so a body resting on ground at y = 0 has its
    // position at 0.5.
    engine::BoxCollider* box = MakeBox(name, position, engine::Vector3::one(), false, layer);
    auto* body = box->gameObject().AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(kinematic);
    body->SetUseGravity(gravity);
    return body;
}

}  // namespace busgame::test
