/*
 * Gives each object an id and a registry slot for its lifetime, and turns the free destruction
 * functions into requests to the current engine's World. The destructor releases the slot, so
 * handles to the object stop resolving from then on. Without an object or a current engine the
 * destroy functions do nothing.
 */
#include "engine/core/Object.hpp"

#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneRuntime.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {
int NextInstanceId() {
    // Starts at 0 and is incremented before use, so the first id is 1.
    static int last = 0;
    return ++last;
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()), handle_(ObjectRegistry::Register(this)) {}

// A copy is a new object: fresh id and handle, same name.
Object::Object(const Object& other)
    : name_(other.name_), instanceId_(NextInstanceId()), handle_(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(handle_); }

void Destroy(Object* object) {
    if (!object || !Engine::HasCurrent()) return;
    Engine::Current().world().QueueDestroy(*object);
}

void Destroy(Object* object, float seconds) {
    if (!object || !Engine::HasCurrent()) return;
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    Engine& engine = Engine::Current();
    // The deadline is absolute: a call at game time 10 with a delay of 2.5 is queued for 12.5.
    engine.world().QueueDestroy(*object, engine.time().time + seconds);
}

void DestroyImmediate(Object* object) {
    if (!object || !Engine::HasCurrent()) return;
    Engine::Current().world().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    assert(Engine::HasCurrent() && "DontDestroyOnLoad needs a running engine");
    // Scenes hold whole trees, so a child is swapped for its root before the move.
    GameObject* root = &object->transform().root().gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; moving the root of " + object->name());
    Scene& persistent = Engine::Current().scenes().persistent();
    if (root->scene() == &persistent) return;
    Engine::Current().world().MoveRootToScene(*root, persistent);
}

}  // namespace engine
