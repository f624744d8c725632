/*
 * Keeps the lists of live components and drives behaviours through their lives: Awake, OnEnable,
 * Start, the per-frame hooks, OnDisable and OnDestroy. A new behaviour enters per-hook lists, and
 * is woken at once or, between BeginBuild and EndBuild, when the outermost build ends. Because
 * hooks can add, disable or destroy objects while a list is walked, removal leaves null holes that
 * are compacted once no walk runs, and tree passes hold Refs. Destruction is queued and carried
 * out by FlushDestroyQueue, or done directly by DestroyNow. Per-type lists of components serve
 * FindComponents.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneRuntime.hpp"
#include "engine/core/TreeRevision.hpp"

namespace engine {
namespace {

std::vector<Ref<Behaviour>> BehavioursInTree(GameObject& root) {
    std::vector<Ref<Behaviour>> found;
    root.ForEachInTree([&found](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* b = ComponentCast<Behaviour>(c.get())) found.emplace_back(b);
        }
    });
    return found;
}

}  // namespace

World::World() {
    // Counts across all worlds and starts at 1, so FindComponents can tell a match cached by one
    // world from the next world's.
    static std::uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
}

World::~World() = default;

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name), GameObject::Key{});
    GameObject* raw = object.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        raw->SetSceneInTree(p.scene_);
        p.children_.Append(std::move(object));
    } else {
        TargetScene().AddRoot(std::move(object));
    }
    List(*raw->transform_);
    return raw;
}

void World::AddToList(int list, Behaviour& behaviour) {
    // The behaviour remembers its slot in each list, which lets RemoveFromList find it without a
    // search; -1 means not listed.
    behaviour.listIndex_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&behaviour);
}

void World::RemoveFromList(int list, Behaviour& behaviour) {
    int& index = behaviour.listIndex_[list];
    if (index < 0) return;
    lists_[list][static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    listHoles_[list] = true;
}

void World::CompactList(int list) {
    if (!listHoles_[list]) return;
    auto& items = lists_[list];
    std::erase(items, nullptr);
    // Erasing shifts the later entries, so stored slots are rewritten: in [a, null, c], c goes
    // from 2 to 1.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->listIndex_[list] = static_cast<int>(i);
    listHoles_[list] = false;
}

void World::OnComponentAdded(Component& component) {
    List(component);
    auto* b = ComponentCast<Behaviour>(&component);
    if (!b) return;
    constexpr unsigned kAllHooks = Behaviour::kFixedUpdate | Behaviour::kUpdate | Behaviour::kLateUpdate;
    const unsigned hooks = component.type_ ? component.type_->hooks : kAllHooks;
    AddToList(Behaviour::kAll, *b);
    AddToList(Behaviour::kUnstarted, *b);
    if (hooks & Behaviour::kFixedUpdate) AddToList(Behaviour::kFixedList, *b);
    if (hooks & Behaviour::kUpdate) AddToList(Behaviour::kUpdateList, *b);
    if (hooks & Behaviour::kLateUpdate) AddToList(Behaviour::kLateList, *b);
    // During a build the tree is incomplete, so waking waits for EndBuild, and wakePending_ keeps
    // RefreshBehaviour away until then.
    if (building()) {
        b->wakePending_ = true;
        pendingWake_.push_back(b);
        return;
    }
    RefreshBehaviour(*b);
}

void World::Forget(Behaviour& behaviour) {
    // Membership in kAll marks a behaviour as known here; a second call finds -1 and does nothing.
    if (behaviour.listIndex_[Behaviour::kAll] < 0) return;
    for (int list = 0; list < Behaviour::kListCount; ++list) RemoveFromList(list, behaviour);
    if (behaviour.wakePending_) {
        std::replace(pendingWake_.begin(), pendingWake_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    }
    Engine::Current().routines().StopAll(behaviour);
    Engine::Current().routines().CancelInvokes(behaviour);
}

void World::BeginBuild(Scene* scene) {
    ++buildDepth_;
    // A null scene is pushed too, so pushes and pops match; TargetScene passes over it to the
    // nearest outer build that names a scene.
    buildScenes_.push_back(scene);
}

void World::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    buildScenes_.pop_back();
    if (--buildDepth_ > 0) return;
    std::vector<Behaviour*> pending;
    // The member is emptied before any Awake runs, so a build started inside one collects and
    // wakes its own behaviours.
    pending.swap(pendingWake_);
    WakePending(std::move(pending));
}

Scene& World::TargetScene() const {
    for (auto it = buildScenes_.rbegin(); it != buildScenes_.rend(); ++it) {
        if (*it) return **it;
    }
    return Engine::Current().scenes().active();
}

// Awake for the whole tree first, then OnEnable for every active one, so that components can find each
// other's woken state in OnEnable.
void World::WakePending(std::vector<Behaviour*> pending) {
    std::vector<Ref<Behaviour>> refs(pending.begin(), pending.end());
    for (auto& ref : refs) {
        Behaviour* b = ref.get();
        if (!b || b->awoken_ || !b->gameObject().activeInHierarchy()) continue;
        // Set before the call, so a refresh triggered from within Awake cannot run it twice.
        b->awoken_ = true;
        b->Awake();
    }
    for (auto& ref : refs) {
        // Cleared for the whole batch before the first refresh, because RefreshBehaviour ignores a
        // behaviour still marked and an OnEnable may cause refreshes of its neighbours.
        if (Behaviour* b = ref.get()) b->wakePending_ = false;
    }
    for (auto& ref : refs) {
        if (Behaviour* b = ref.get()) RefreshBehaviour(*b);
    }
}

// Brings a tree in line with its current active state, waking in one pass and enabling or
// disabling in a second, as WakePending does. Behaviours still being built are left to EndBuild.
void World::RefreshTree(GameObject& root) {
    std::vector<Ref<Behaviour>> refs = BehavioursInTree(root);
    for (auto& ref : refs) {
        Behaviour* b = ref.get();
        if (!b || b->wakePending_ || b->awoken_ || !b->gameObject().activeInHierarchy()) continue;
        b->awoken_ = true;
        b->Awake();
    }
    for (auto& ref : refs) {
        if (Behaviour* b = ref.get()) RefreshBehaviour(*b);
    }
}

void World::RefreshBehaviour(Behaviour& b) {
    // A behaviour being built waits for its tree; a dying one may still be disabled, never enabled.
    if (b.wakePending_ || (b.IsDestroyQueued() && !b.enableDelivered_)) return;
    const bool active = b.gameObject().activeInHierarchy();
    if (active && !b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    // enableDelivered_ records which of the pair was called last, so OnEnable and OnDisable
    // alternate and a refresh with nothing changed calls neither.
    const bool want = active && b.enabled_ && b.awoken_;
    if (want && !b.enableDelivered_) {
        b.enableDelivered_ = true;
        b.OnEnable();
    } else if (!want && b.enableDelivered_) {
        b.enableDelivered_ = false;
        b.OnDisable();
    }
    // Sequences end with the object's deactivation, not with the behaviour's disabling.
    if (!b.gameObject().activeInHierarchy()) Engine::Current().routines().StopAll(b);
}

void World::StartPending() {
    ++walking_;
    // Behaviours made by a Start are started in this same pass: the bound is re-read.
    auto& unstarted = lists_[Behaviour::kUnstarted];
    for (std::size_t i = 0; i < unstarted.size(); ++i) {
        Behaviour* b = unstarted[i];
        // A behaviour not yet enabled keeps its place and is tried again on later passes, so Start
        // comes after its first OnEnable.
        if (b && !b->started_ && b->enableDelivered_) {
            b->started_ = true;
            // Leaves a hole instead of shifting, so i still leads to the right next entry.
            RemoveFromList(Behaviour::kUnstarted, *b);
            b->Start();
        }
    }
    if (--walking_ == 0) CompactList(Behaviour::kUnstarted);
}

void World::CallStarted(int list, void (Behaviour::*hook)()) {
    ++walking_;
    // Behaviours added during the walk start next frame, so only the ones there now are called.
    const auto& items = lists_[list];
    // Walked by index, as an addition may reallocate the vector; walking_ keeps Compact from
    // shifting it, and entries removed meanwhile read as null.
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (b && b->started_ && b->enableDelivered_) (b->*hook)();
    }
    --walking_;
}

void World::CallFixedUpdate() { CallStarted(Behaviour::kFixedList, &Behaviour::FixedUpdate); }

void World::CallUpdate() { CallStarted(Behaviour::kUpdateList, &Behaviour::Update); }

void World::CallLateUpdate() { CallStarted(Behaviour::kLateList, &Behaviour::LateUpdate); }

void World::QueueDestroy(Object& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.handle());
}

void World::QueueDestroy(Object& object, double atGameTime) {
    if (object.destroyQueued_) return;
    // destroyQueued_ stays false until the time comes, so the object lives normally and an
    // immediate request still works in between.
    delayed_.push_back({object.handle(), atGameTime});
}

void World::FlushDestroyQueue(double gameTime) {
    // Due entries are queued in the order they were asked for; the rest keep theirs.
    std::erase_if(delayed_, [this, gameTime](const Delayed& d) {
        // An entry at 5.0 stays at game time 4.98 and goes at 5.0; while game time is stopped,
        // later ones wait.
        if (d.at > gameTime) return false;
        if (Object* o = ObjectRegistry::Resolve(d.handle)) QueueDestroy(*o);
        return true;
    });
    BeginRemovals();
    // OnDestroy may queue more; loop until nothing is left. Entries already gone are skipped.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectHandle> batch;
        // OnDestroy may append to destroyQueue_ while the batch is walked; the swap keeps those
        // for the next round.
        batch.swap(destroyQueue_);
        for (ObjectHandle h : batch) {
            if (Object* o = ObjectRegistry::Resolve(h)) DestroyNow(*o);
        }
    }
    EndRemovals();
    Compact();
}

void World::DestroyNow(Object& object) {
    BeginRemovals();
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
    EndRemovals();
}

void World::DestroyRoots(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    BeginRemovals();
    for (auto& root : roots) {
        if (GameObject* o = root.get()) DestroyNow(*o);
    }
    EndRemovals();
}

void World::NoteHole(GameObject& parent) {
    if (removalDepth_ == 0) {
        parent.children_.Compact();
    } else if (parent.children_.holes() == 1) {
        // Recorded at the first hole, so a parent losing three children in one pass is noted once,
        // when the count reads 1.
        holedParents_.push_back(parent.handle());
    }
}

void World::NoteHole(Scene& scene) {
    if (removalDepth_ == 0) {
        scene.roots_.Compact();
    } else if (scene.roots_.holes() == 1) {
        holedScenes_.push_back(&scene);
    }
}

// Scenes are noted by plain pointer, unlike parents, so one that goes away mid-pass has to be
// dropped before EndRemovals uses the list.
void World::ForgetScene(Scene& scene) { std::erase(holedScenes_, &scene); }

void World::EndRemovals() {
    assert(removalDepth_ > 0 && "EndRemovals without BeginRemovals");
    if (--removalDepth_ > 0) return;
    // Parents freed during the pass no longer resolve.
    for (ObjectHandle h : holedParents_) {
        if (Object* o = ObjectRegistry::Resolve(h)) static_cast<GameObject*>(o)->children_.Compact();
    }
    for (Scene* scene : holedScenes_) scene->roots_.Compact();
    holedParents_.clear();
    holedScenes_.clear();
}

void World::Retire(Behaviour& b) {
    Engine::Current().routines().StopAll(b);
    Engine::Current().routines().CancelInvokes(b);
    // A behaviour that was never woken gets no OnDestroy. Forget then repeats the cancelling,
    // which also ends routines and invokes that OnDestroy started.
    if (b.awoken_) b.OnDestroy();
    Forget(b);
}

void World::DestroyObjectNow(GameObject& object) {
    const Ref<GameObject> self(&object);
    object.ForEachInTree([](GameObject& o) {
        // Marked across the tree before any hook runs: RefreshBehaviour will not enable a marked
        // behaviour and QueueDestroy ignores a marked object.
        o.destroyQueued_ = true;
        for (const auto& c : o.components()) static_cast<Object*>(c.get())->destroyQueued_ = true;
    });
    std::vector<Ref<Behaviour>> refs = BehavioursInTree(object);
    for (auto& ref : refs) {
        Behaviour* b = ref.get();
        if (b && b->enableDelivered_) {
            b->enableDelivered_ = false;
            b->OnDisable();
        }
    }
    for (auto& ref : refs) {
        if (Behaviour* b = ref.get()) Retire(*b);
    }
    // A nested DestroyImmediate from OnDestroy may already have freed it.
    if (GameObject* alive = self.get()) {
        std::unique_ptr<GameObject> owned = alive->Detach();
        owned.reset();
    }
}

void World::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform cannot be destroyed; destroy its object instead");
        return;
    }
    const Ref<Component> self(&component);
    component.destroyQueued_ = true;
    if (auto* b = ComponentCast<Behaviour>(&component)) {
        if (b->enableDelivered_) {
            b->enableDelivered_ = false;
            b->OnDisable();
        }
        // OnDisable may have destroyed the component itself, hence the Ref is asked again here and
        // after Retire.
        if (self) Retire(*b);
    }
    if (!self) return;
    auto& list = component.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void World::MoveRootToScene(GameObject& root, Scene& scene) {
    assert(!root.parent_ && "only a root object moves between scenes");
    scene.AddRoot(root.Detach());
}

void World::Compact() {
    if (walking_ > 0) return;
    for (int list = 0; list < Behaviour::kListCount; ++list) CompactList(list);
}

void World::NoteRefCopy(RefBase* ref) {
    if (cloning_) cloning_->refs.push_back(ref);
}

void World::NoteRefGone(RefBase* ref) {
    // A Ref that dies during the clone, such as a temporary, must leave the list, or CloneTree
    // would write through a dangling pointer.
    if (cloning_) std::erase(cloning_->refs, ref);
}

GameObject* World::CloneNode(const GameObject& source, Transform* parent, CloneContext& ctx) {
    GameObject* copy = CreateObject(source.name(), parent);
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    Transform& t = *copy->transform_;
    t.SetLocalPosition(source.transform().localPosition());
    t.SetLocalRotation(source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    ctx.map[&source] = copy;
    ctx.map[source.transform_] = copy->transform_;
    for (const auto& c : source.components_) {
        if (c.get() == source.transform_) continue;
        assert(c->cloner_ && "component was not made with AddComponent");
        std::unique_ptr<Component> clone = c->cloner_(*c);
        ctx.map[c.get()] = clone.get();
        copy->AttachComponent(std::move(clone));
    }
    for (const auto& child : source.children_) CloneNode(*child, copy->transform_, ctx);
    return copy;
}

GameObject* World::CloneTree(const GameObject& original, Transform* parent) {
    CloneContext ctx;
    CloneContext* outer = cloning_;
    cloning_ = &ctx;
    // Opened before the first node, so no Awake runs until the Refs are redirected and the name is
    // set.
    BeginBuild(parent ? parent->gameObject().scene() : nullptr);
    GameObject* root = CloneNode(original, parent, ctx);
    // Restored before EndBuild, so Refs copied by an Awake are not recorded into this finished
    // clone.
    cloning_ = outer;
    // Refs copied into the clone that point into the source tree now point at the clone's objects.
    for (RefBase* ref : ctx.refs) {
        auto it = ctx.map.find(ref->Resolve());
        // A Ref from the source to its own child now points at the copied child; one to an object
        // outside the tree is not in the map and stays.
        if (it != ctx.map.end()) ref->Retarget(it->second);
    }
    root->SetName(original.name() + "(Clone)");
    EndBuild();
    return root;
}

void World::List(Component& component) {
    TreeRevision::Note();
    if (!component.type_ || component.typeListIndex_ >= 0) return;
    const auto id = static_cast<std::size_t>(component.type_->id);
    if (id >= byType_.size()) byType_.resize(id + 1);
    // No capacity means the type has never had an entry, since emptying a vector by pop_back keeps
    // its storage; so each id enters listedTypes_ once.
    if (byType_[id].empty() && byType_[id].capacity() == 0) listedTypes_.push_back(id);
    component.typeListIndex_ = static_cast<int>(byType_[id].size());
    byType_[id].push_back(&component);
}

void World::Unlist(Component& component) {
    TreeRevision::Note();
    auto& list = byType_[static_cast<std::size_t>(component.type_->id)];
    const auto index = static_cast<std::size_t>(component.typeListIndex_);
    // Fills the gap with the last entry: removing a from [a, b, c] leaves [c, b]. Order is lost,
    // which FindComponents makes up for by sorting. If the component is itself last, the -1 below
    // must come after the index write.
    list[index] = list.back();
    list[index]->typeListIndex_ = static_cast<int>(index);
    list.pop_back();
    component.typeListIndex_ = -1;
}

namespace {

// Sorts like a depth-first walk of the loaded scenes: scene, then sibling indices from the root (each
// one up, so that an object's own components, marked 0, come before its children), then component.
std::vector<std::size_t> WalkKey(const Component& component, std::size_t sceneRank) {
    // Built from the component upward, then reversed. Component 1 on the first child of root 2 in
    // scene 0 gives [0, 3, 1, 0, 1]; component 0 of that root gives [0, 3, 0, 0] and sorts
    // earlier, as 0 < 1 in the third place.
    std::vector<std::size_t> key;
    const GameObject& object = component.gameObject();
    const auto& components = object.components();
    std::size_t own = 0;
    while (components[own].get() != &component) ++own;
    key.push_back(own);
    key.push_back(0);
    for (const GameObject* o = &object; o; o = o->parentObject()) key.push_back(o->transform().GetSiblingIndex() + 1u);
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

std::vector<Component*> World::FindComponents(bool (*isA)(Component*), ComponentClassMatch& match,
                                              bool includeInactive) const {
    if (match.world != serial_) {
        match = ComponentClassMatch{};
        match.world = serial_;
    }
    // A class is judged on one of its live components, once.
    match.unknown.insert(match.unknown.end(), listedTypes_.begin() + static_cast<std::ptrdiff_t>(match.seen),
                         listedTypes_.end());
    // listedTypes_ grows at its end, so seen marks where the next call picks up newly listed
    // types.
    match.seen = listedTypes_.size();
    std::erase_if(match.unknown, [&](std::size_t id) {
        // A type with no live component cannot be judged yet and stays for a later call.
        if (byType_[id].empty()) return false;
        if (isA(byType_[id].front())) match.matching.push_back(id);
        return true;
    });
    std::vector<Scene*> scenes = Engine::Current().scenes().loaded();
    scenes.push_back(&Engine::Current().scenes().persistent());
    std::vector<std::pair<std::vector<std::size_t>, Component*>> found;
    for (const std::size_t id : match.matching) {
        for (Component* c : byType_[id]) {
            const GameObject& object = c->gameObject();
            const auto scene = std::find(scenes.begin(), scenes.end(), object.scene());
            if (scene == scenes.end() || (!includeInactive && !object.activeInHierarchy())) continue;
            found.emplace_back(WalkKey(*c, static_cast<std::size_t>(scene - scenes.begin())), c);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Component*> result;
    result.reserve(found.size());
    for (const auto& entry : found) result.push_back(entry.second);
    return result;
}

std::size_t World::behaviourCount() const {
    return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

}  // namespace engine
