/*
 * Hands out slots from one growing table and recycles released ones through a free list. Register
 * fills a slot, Unregister empties it and raises its generation, and Resolve compares generations
 * before giving out the pointer. Neither list is locked, so calls must not overlap between
 * threads.
 */
#include "engine/core/ObjectRegistry.hpp"

#include <cassert>

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    // Slot 0 stays empty so that a zero handle never resolves.
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

ObjectHandle ObjectRegistry::Register(Object* object) {
    assert(object && "ObjectRegistry: registering nullptr");
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    auto& slots = Slots();
    assert(handle.slot != 0 && handle.slot < slots.size() && "ObjectRegistry: unknown handle");
    Slot& slot = slots[handle.slot];
    assert(slot.generation == handle.generation && slot.object && "ObjectRegistry: handle already released");
    slot.object = nullptr;
    // An object in slot 5 at generation 1 leaves the slot at 2, so the next owner gets {5, 2} and
    // an old {5, 1} no longer matches.
    ++slot.generation;
    FreeSlots().push_back(handle.slot);
}

Object* ObjectRegistry::Resolve(ObjectHandle handle) {
    const auto& slots = Slots();
    if (handle.slot == 0 || handle.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.slot];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

// Slot 0 is neither live nor free, hence the 1: 10 slots with 3 free means 6 live objects.
std::size_t ObjectRegistry::LiveCount() { return Slots().size() - 1 - FreeSlots().size(); }

}  // namespace engine
