// The sign posts of the sample track scenes: a board and a city sign at each road gate, a welcome sign per track.
#pragma once

#include <string>

#include "engine/math/Vector.hpp"

#include "game/route/SignPostController.hpp"

namespace engine {
class Transform;
}

/// Builders called by the track scene builder, one call per gate and one per track.
class TrackSignPosts {
public:
    /// Metres beside and ahead of the gate where its signs stand.
    static constexpr float kSideOffset = 8.0f;
    static constexpr float kAheadOffset = 15.0f;

    /// At the road gate `gateId` (at `position`, facing `yawDegrees` into the track): a sign board
    /// showing, for a bus arriving through this gate, the track, the city and the toll section ahead;
    /// arriving through any other gate of the track, the city and toll section behind it. Beside it a
    /// single sign with the next city seen from this gate.
    static void AtGate(engine::Transform& parent, const std::string& gateId, engine::Vector3 position,
                       float yawDegrees);
    /// The track's welcome sign, shown on tracks with a gate.
    static void Welcome(engine::Transform& parent, engine::Vector3 position);
    /// Slot `index` (from 0) of a sign board under `board`: its label, its toll icon and its arrow.
    static SignSlot Slot(engine::Transform& board, int index);
};
