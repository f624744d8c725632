// A count of the changes to the object tree that a reader of it sees, apart from poses.
#pragma once

#include <cstdint>

namespace engine {

/// Moves on whenever an object or component is made or goes, an object is switched on or off, moved to
/// another parent, scene or sibling place, a behaviour is enabled or disabled, or a text widget's text
/// is set. Whoever shows texts of the tree can skip reading it again while the count stands still.
class TreeRevision {
public:
    static std::uint64_t current() { return count_; }
    static void Note() { ++count_; }

private:
    inline static std::uint64_t count_ = 0;
};

}  // namespace engine
