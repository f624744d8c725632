/*
 * Tells World the address of copy-constructed Refs and of Refs being destroyed.
 */
#include "engine/core/Ref.hpp"

#include "engine/core/World.hpp"

namespace engine {

RefBase::RefBase(const RefBase& other) : handle_(other.handle_) { World::NoteRefCopy(this); }

RefBase::~RefBase() { World::NoteRefGone(this); }

}  // namespace engine
