// The owned, ordered list of an object's children or of a scene's roots, with removals in O(1).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

/// Sibling order is list order. Each object knows its place in the list, so taking it out is O(1): it
/// leaves an empty place that walks skip and that Compact closes (the world does that once a removal
/// pass is over). Iteration yields the owning pointers of the objects present, in order.
class SiblingList {
public:
    using Owned = std::unique_ptr<GameObject>;

    class iterator {
    public:
        using value_type = Owned;
        using reference = const Owned&;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const Owned* at, const Owned* end) : at_(at), end_(end) { Skip(); }
        reference operator*() const { return *at_; }
        const Owned* operator->() const { return at_; }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        const Owned* at_ = nullptr;
        const Owned* end_ = nullptr;
    };

    iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }
    /// Number of objects present.
    std::size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    const Owned& front() const { return *begin(); }
    const Owned& back() const;
    /// The object at a sibling index (0 to size() - 1).
    GameObject* At(std::size_t index) const;
    /// The sibling index of an object of this list.
    std::size_t IndexOf(const GameObject& object) const;

    void Append(Owned object);
    /// Puts the object at a sibling index (clamped to the end).
    void Insert(std::size_t index, Owned object);
    /// Takes an object of this list out, leaving its place empty until Compact.
    Owned Take(const GameObject& object);
    /// Moves the object at sibling index from to sibling index to, keeping the others in order.
    void Move(std::size_t from, std::size_t to);
    /// Closes the places left by Take.
    void Compact();
    std::size_t holes() const { return holes_; }
    /// Frees every object (children before their parents' other parts, as each object's destructor does).
    void Clear();

private:
    void Renumber(std::size_t from);

    std::vector<Owned> items_;
    std::size_t holes_ = 0;
};

}  // namespace engine
