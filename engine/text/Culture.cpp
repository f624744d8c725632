/*
 * Looks up number conventions by culture name in a small fixed table and falls back to the
 * invariant entry when Find returns nullptr.
 */
#include "engine/text/Culture.hpp"

#include <array>
#include <cctype>

namespace engine {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for a negative char, which a
        // non-ASCII byte can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Order matters: a bare language takes the first match, so "en" gives en-US because it stands
// before en-GB.
const std::array<Culture, 4>& Table() {
    static const std::array<Culture, 4> table{{
        {"en-US", ",", ".", "-", 2},
        {"en-GB", ",", ".", "-", 2},
        {"id-ID", ".", ",", "-", 2},
        {"de-DE", ".", ",", "-", 2},
    }};
    return table;
}

/// The table entry for a full name, or for a bare language its first culture; nullptr when none.
const Culture* Find(std::string_view name) {
    for (const Culture& c : Table()) {
        if (SameIgnoringCase(c.name, name)) return &c;
    }
    // Only a two-letter name falls back to its language; "en-FR" equals no full entry, has five
    // characters, and so gives nullptr.
    if (name.size() == 2) {
        for (const Culture& c : Table()) {
            if (SameIgnoringCase(std::string_view(c.name).substr(0, 2), name)) return &c;
        }
    }
    return nullptr;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{"", ",", ".", "-", 2};
    return invariant;
}

const Culture& Culture::Get(std::string_view cultureName) {
    const Culture* found = Find(cultureName);
    return found ? *found : Invariant();
}

bool Culture::IsKnown(std::string_view cultureName) { return Find(cultureName) != nullptr; }

}  // namespace engine
