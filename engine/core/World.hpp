// The engine's object bookkeeping: lifecycle calls, waking built trees, activation and destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectRegistry.hpp"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class RefBase;
class Scene;
class Transform;
struct ComponentClassMatch;

/// Owned by the Engine. Game code reaches it only through GameObject, Behaviour and the free functions;
/// the frame loop drives its phases.
///
/// Invariant: `Behaviour::enableDelivered_` is true exactly while OnEnable was delivered and OnDisable was
/// not; frame calls go to behaviours with it set (and, except for Start, that have started).
class World {
public:
    World();
    ~World();

    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAdded(Component& component);
    void Forget(Behaviour& behaviour);

    /// Inside a build, added behaviours are woken only when the outermost build ends.
    void BeginBuild(Scene* scene);
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    /// The scene new roots go to: the one being built, else the active scene.
    Scene& TargetScene() const;

    /// Brings the lifecycle of every behaviour in the tree in line with its active and enabled state.
    void RefreshTree(GameObject& root);
    void RefreshBehaviour(Behaviour& behaviour);

    void StartPending();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    /// Calls fn on every behaviour that is active and enabled.
    template <class Fn> void Broadcast(Fn&& fn);

    void QueueDestroy(Object& object);
    void QueueDestroy(Object& object, double atGameTime);
    void FlushDestroyQueue(double gameTime);
    void DestroyNow(Object& object);

    /// Destroys every root object of a scene (with its tree), first to last.
    void DestroyRoots(Scene& scene);
    /// An object was taken out of a parent's children or a scene's roots. The list closes the gap at
    /// once, or when the removal pass in progress (a destroy flush, an unload) is over.
    void NoteHole(GameObject& parent);
    void NoteHole(Scene& scene);
    /// A scene going away has nothing left to close.
    void ForgetScene(Scene& scene);

    /// Moves a root object (with its tree) to another scene.
    void MoveRootToScene(GameObject& root, Scene& scene);

    /// Clones a live tree as a root of the target scene or under parent.
    GameObject* CloneTree(const GameObject& original, Transform* parent);
    /// Records a Ref copied while a tree is cloned (see Component); no-op otherwise.
    static void NoteRefCopy(RefBase* ref);
    static void NoteRefGone(RefBase* ref);

    std::size_t behaviourCount() const;

    /// Every live component that isA accepts (asked once per component class) on an object of a
    /// loaded scene (active in the hierarchy unless includeInactive), in scene and hierarchy order.
    std::vector<Component*> FindComponents(bool (*isA)(Component*), ComponentClassMatch& match,
                                           bool includeInactive) const;
    /// Lists a component under its class; done for every component when it is attached.
    void List(Component& component);
    void Unlist(Component& component);

private:
    struct CloneContext {
        std::unordered_map<const Object*, Object*> map;
        std::vector<RefBase*> refs;
    };

    /// Calls hook on every started, enabled behaviour of the list present when the walk begins.
    void CallStarted(int list, void (Behaviour::*hook)());
    void AddToList(int list, Behaviour& behaviour);
    void RemoveFromList(int list, Behaviour& behaviour);
    void CompactList(int list);
    void WakePending(std::vector<Behaviour*> pending);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Retire(Behaviour& behaviour);
    GameObject* CloneNode(const GameObject& source, Transform* parent, CloneContext& ctx);
    void Compact();
    void BeginRemovals() { ++removalDepth_; }
    void EndRemovals();

    // Every behaviour in the order it was added (the order of every walk), and the sublists in that
    // same order: the ones not started yet and the ones whose class overrides a frame hook. A removed
    // entry leaves a hole until the next compaction.
    std::vector<Behaviour*> lists_[5];
    bool listHoles_[5] = {};
    std::vector<Behaviour*>& behaviours_ = lists_[0];
    std::vector<Behaviour*> pendingWake_;
    std::vector<Scene*> buildScenes_;
    int buildDepth_ = 0;
    int walking_ = 0;
    std::vector<ObjectHandle> destroyQueue_;
    struct Delayed {
        ObjectHandle handle;
        double at;
    };
    std::vector<Delayed> delayed_;
    int removalDepth_ = 0;
    // Live components by the id of their class, in no particular order, and the ids that ever had
    // one, in the order they first did.
    std::vector<std::vector<Component*>> byType_;
    std::vector<std::size_t> listedTypes_;
    std::uint64_t serial_;
    std::vector<ObjectHandle> holedParents_;
    std::vector<Scene*> holedScenes_;
    static inline CloneContext* cloning_ = nullptr;
};

}  // namespace engine

#include "engine/core/Behaviour.hpp"

namespace engine {

template <class Fn>
void World::Broadcast(Fn&& fn) {
    ++walking_;
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enableDelivered_) fn(*b);
    }
    --walking_;
}

}  // namespace engine
