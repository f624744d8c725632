/*
 * Keeps named values in one map, where a name holds a single value of one type at a time. Every
 * setter goes through Store, which overwrites the value and counts the call; the typed getters go
 * through Find and fall back to false or 0 when the name is missing or holds another type.
 */
#include "engine/render/Animator.hpp"

namespace engine {

Animator::Animator(const Animator& other) : Behaviour(other), speed(other.speed) {}

// A new entry starts at count 0, so the first set yields 1. Storing another type under a known
// name replaces the old value but keeps the count.
void Animator::Store(std::string_view name, Value value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) it = parameters_.emplace(std::string(name), Parameter{value, 0}).first;
    it->second.value = value;
    ++it->second.setCount;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second.value;
}

void Animator::SetBool(std::string_view name, bool value) { Store(name, value); }

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b && *b;
}

void Animator::SetInteger(std::string_view name, int value) { Store(name, value); }

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    // No conversion takes place: a parameter stored as float 2.5 reads as 0 here, not 2.
    return i ? *i : 0;
}

void Animator::SetFloat(std::string_view name, float value) { Store(name, value); }

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) { Store(name, Trigger{true}); }

// Resetting also stores, so it creates a missing parameter and raises its count: one set and one
// reset give 2.
void Animator::ResetTrigger(std::string_view name) { Store(name, Trigger{false}); }

bool Animator::GetTrigger(std::string_view name) const {
    const Value* v = Find(name);
    const Trigger* t = v ? std::get_if<Trigger>(v) : nullptr;
    return t && t->set;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

int Animator::SetCount(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0 : it->second.setCount;
}

}  // namespace engine
