/*
 * Answers name, tag and transform questions from the object a component is attached to, so these
 * calls need an attached component. It also hands out component type ids and grows the tables
 * indexed by them.
 */
#include "engine/core/Component.hpp"

#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

// The copy belongs to no object until the clone attaches it; it keeps the source's cloner.
Component::Component(const Component& other) : Object(other), cloner_(other.cloner_), type_(other.type_) {}

// Ids count up from 0 without gaps, which keeps tables indexed by them small.
int NextComponentTypeId() {
    static int last = 0;
    return last++;
}

std::vector<signed char>& GrowCastTable(std::vector<signed char>& table, int id) {
    // Id 5 on a table of 3 entries grows it to 6, with the new ones 0; a table already long enough
    // is left alone.
    if (static_cast<std::size_t>(id) >= table.size()) table.resize(static_cast<std::size_t>(id) + 1, 0);
    return table;
}

Component::~Component() {
    if (typeListIndex_ >= 0 && Engine::HasCurrent()) Engine::Current().world().Unlist(*this);
}

Transform& Component::transform() const {
    assert(gameObject_ && "component is not attached to an object");
    return gameObject_->transform();
}

const std::string& Component::name() const {
    assert(gameObject_ && "component is not attached to an object");
    return gameObject_->name();
}

// Renames the object itself, so its other components report the new name too.
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
