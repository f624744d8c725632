/*
 * Keeps objects in sibling order in a vector that may have holes. A place is a position in the
 * vector, holes included, while a sibling index counts only the objects present; the two agree
 * when holes_ is 0. Each object stores its place, which must be renewed whenever objects shift.
 */
#include "engine/core/SiblingList.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"

namespace engine {

const SiblingList::Owned& SiblingList::back() const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (*it) return *it;
    }
    assert(false && "back() of an empty list");
    return items_.back();
}

GameObject* SiblingList::At(std::size_t index) const {
    if (holes_ == 0) return items_[index].get();
    // Counts down over the objects present: in A, hole, B, index 1 drops to 0 at A, skips the hole
    // and returns B.
    for (const Owned& item : items_) {
        if (item && index-- == 0) return item.get();
    }
    return nullptr;
}

std::size_t SiblingList::IndexOf(const GameObject& object) const {
    const std::size_t place = object.siblingPlace_;
    assert(place < items_.size() && items_[place].get() == &object && "object is not in this list");
    if (holes_ == 0) return place;
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(place), [](const Owned& o) { return o != nullptr; }));
}

void SiblingList::Append(Owned object) {
    object->siblingPlace_ = items_.size();
    items_.push_back(std::move(object));
}

void SiblingList::Insert(std::size_t index, Owned object) {
    // Holes must be closed first, so that the sibling index can serve as a vector position.
    Compact();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    Renumber(index);
}

SiblingList::Owned SiblingList::Take(const GameObject& object) {
    const std::size_t place = object.siblingPlace_;
    assert(place < items_.size() && items_[place].get() == &object && "hierarchy out of sync");
    // The vector keeps its length, so the places stored in the other objects stay right.
    Owned owned = std::move(items_[place]);
    ++holes_;
    return owned;
}

void SiblingList::Move(std::size_t from, std::size_t to) {
    Compact();
    if (from == to) return;
    auto first = items_.begin();
    const auto f = static_cast<std::ptrdiff_t>(from), t = static_cast<std::ptrdiff_t>(to);
    // From A, B, C, D, moving 0 to 2 gives B, C, A, D, and moving 3 to 1 gives A, D, B, C.
    if (from < to) {
        std::rotate(first + f, first + f + 1, first + t + 1);
    } else {
        std::rotate(first + t, first + f, first + f + 1);
    }
    Renumber(std::min(from, to));
}

void SiblingList::Compact() {
    if (holes_ == 0) return;
    std::erase(items_, nullptr);
    holes_ = 0;
    Renumber(0);
}

void SiblingList::Clear() {
    items_.clear();
    holes_ = 0;
}

// There must be no holes from this position on, as each entry is dereferenced.
void SiblingList::Renumber(std::size_t from) {
    for (std::size_t i = from; i < items_.size(); ++i) items_[i]->siblingPlace_ = i;
}

}  // namespace engine
