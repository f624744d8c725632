// Base of every engine object (game objects and components): identity, name and destruction.
#pragma once

#include <string>

#include "engine/core/ObjectRegistry.hpp"

namespace engine {

class GameObject;

/// Every Object has a unique non-zero instance id and a registry handle that weak references (Ref<T>)
/// resolve through. Copying an Object (done only when a component is cloned) gives the copy a fresh
/// identity; objects cannot be assigned.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique among every object made in this process; never zero.
    int GetInstanceID() const { return instanceId_; }
    ObjectHandle handle() const { return handle_; }

    /// A game object's own name; a component answers with its game object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    /// True once Destroy was asked for, until the object is gone at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }

protected:
    std::string name_;

private:
    friend class World;
    int instanceId_;
    ObjectHandle handle_;
    bool destroyQueued_ = false;
};

/// Destroys an object at the end of the current frame (OnDisable, OnDestroy, then the memory goes). Until
/// then it keeps working; afterwards every Ref to it tests false. Destroying twice, or nullptr, is harmless.
/// Destroying a game object destroys its children and components; destroying a component removes it.
void Destroy(Object* object);
/// Destroys an object after `seconds` of game time (counted from this call), at the end of that frame.
void Destroy(Object* object, float seconds);
/// Destroys an object now. Meant for tools and tests; never call it on an object whose code is running.
void DestroyImmediate(Object* object);
/// Moves a root object (or the root of the given object) into the persistent scene, which single scene
/// loads keep.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
