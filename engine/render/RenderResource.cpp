/*
 * Hands out resource ids from one process-wide slot table. Constructing a resource takes a slot
 * and destroying it returns the slot to the free list, while IsValid compares an id with the
 * slot's current state.
 */
#include "engine/render/RenderResource.hpp"

#include <vector>

namespace engine {

namespace {

/// Slot 0 is never handed out, so a default id is always invalid.
struct Slots {
    std::vector<std::uint32_t> generation{1};
    std::vector<bool> live{false};
    std::vector<std::uint32_t> free;
    std::size_t count = 0;
};

Slots& slots() {
    static Slots s;
    return s;
}

RenderResourceId Acquire() {
    Slots& s = slots();
    std::uint32_t slot;
    if (!s.free.empty()) {
        slot = s.free.back();
        s.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.generation.size());
        s.generation.push_back(0);
        s.live.push_back(false);
    }
    // A new slot goes from 0 to 1. When slot 5 is reused it goes from 1 to 2, so the old id {5, 1}
    // no longer matches.
    ++s.generation[slot];
    s.live[slot] = true;
    ++s.count;
    return {slot, s.generation[slot]};
}

void ReleaseId(RenderResourceId id) {
    Slots& s = slots();
    s.live[id.slot] = false;
    s.free.push_back(id.slot);
    --s.count;
}

}  // namespace

RenderResource::RenderResource() : id_(Acquire()) {}

// A copy is a separate resource, so it takes its own id.
RenderResource::RenderResource(const RenderResource&) : id_(Acquire()) {}

// The target keeps its id; only its version moves, because its contents are being replaced.
RenderResource& RenderResource::operator=(const RenderResource&) {
    Touch();
    return *this;
}

RenderResource::~RenderResource() { ReleaseId(id_); }

bool RenderResource::IsValid(RenderResourceId id) {
    const Slots& s = slots();
    return id.slot != 0 && id.slot < s.live.size() && s.live[id.slot] && s.generation[id.slot] == id.generation;
}

std::size_t RenderResource::liveCount() { return slots().count; }

}  // namespace engine
